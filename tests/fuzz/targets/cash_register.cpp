#include "data/db/locked_database.h"
#include "data/transfer/nevko/loader.h"
#include "platform/literals.h"
#include "tests/fuzz/targets/target.h"
#include "tests/support/terminal_folder.h"

namespace ks::test::fuzz {
namespace {

constexpr uint8_t kOneDictionary = 1;
constexpr uint8_t kFirstBarcodeOnly = 2;
constexpr uint8_t kUseLoadMark = 4;

constexpr int kGoods = 1;
constexpr int kBarcodes = 2;
constexpr int kBoth = 3;

CDictStructure Dictionaries(bool combined) {
    using enum DictFieldType;
    const CDictFieldDesc code{Text, u"Code"_s, 6, DICT_FIELD_KEY};
    const CDictFieldDesc barcode{Text, u"Barcode"_s, 13, DICT_FIELD_KEY};
    const CDictFieldDesc name{Text, u"Name"_s, 10};
    const CDictFieldDesc count{Integer, u"Count"_s, 2};
    const CDictFieldDesc real{Real, u"Real"_s, 3};
    if (combined)
        return {
            {{u"Both"_s, kBoth, {code, barcode, name, count, real, {AutoIncrement, u"N"_s, 4}}}}};
    return {{{u"Goods"_s, kGoods, {code, name, real, count}},
             {u"Barcodes"_s, kBarcodes, {barcode, name, real}}}};
}

std::optional<NevkoDictionary> Dictionary(int id, std::string_view mapping) {
    return mapping.empty() ? std::nullopt
                           : std::optional(NevkoDictionary{id, std::string(mapping)});
}

/// The options, then the mappings of the goods and of the barcodes, and the file.
void Run(std::string_view input) {
    const uint8_t options = TakeOptions(input);
    const bool combined = options & kOneDictionary;
    std::vector<std::string_view> pieces = SplitPieces(input);
    pieces.resize(3);
    const NevkoRequest request{.path = u"\\In\\goods.txt"_s,
                               .goods = Dictionary(combined ? kBoth : kGoods, pieces[0]),
                               .barcodes = Dictionary(combined ? kBoth : kBarcodes, pieces[1]),
                               .useLoadMark = (options & kUseLoadMark) != 0,
                               .firstBarcodeOnly = (options & kFirstBarcodeOnly) != 0};

    const TerminalFolder terminal;
    terminal.Write(request.path, pieces[2]);
    CLockedDatabase database;
    Require(database.Open({}, u"\\KS", Dictionaries(combined)) == RESULT_OK, "the database opens");
    CNevkoLoader loader(database, request);
    CNevkoProgress progress;
    const NevkoOutcome outcome = loader.Load(progress);

    bool explained = !outcome.resultText.isEmpty();
    loader.ReportErrors([&explained](const QStringList&) { explained = true; });
    Require(!outcome.failed || explained, "a failure has a reason");
    Require(terminal.Read(request.path).size() == pieces[2].size(), "the file keeps its length");
    RequireReleased(database);
}

Inputs Seeds() {
    const std::string goods = "1;46001,46002;Tea\xA4;;9.5;2.5;;;;;;;;1,12;;7;1;0\r\n";
    const std::string file = "##@@&&\r\n#\r\n" + goods + goods + "$$$REPLACEQUANTITY\r\n" + goods +
                             "$$$ADDBARCODES\r\n46003,46004;1;;6\r\n$$$ADDCARDS\r\nskipped\r\n"
                             "$$$DELETEWARESBYWARECODE\r\n1\r\n"
                             "$$$DELETEALLBARCODES\r\n$$$DELETEALLWARES\r\n";
    return {
        char{kUseLoadMark} +
            JoinPieces({"Code;Name;Quantity;IsWare", "Barcode;WareID;Factor", file}),
        char{kOneDictionary} + JoinPieces({"Code;;Name;Quantity", "WareID;Barcode;;;Factor", file}),
        char{kFirstBarcodeOnly} + JoinPieces({"Mark;ParentCode;Price", "", file}),
        char{kFirstBarcodeOnly} + JoinPieces({"", "Barcode;WareID", file}),
    };
}

} // namespace

const Target kCashRegister{"cash_register", Run, Seeds};

} // namespace ks::test::fuzz
