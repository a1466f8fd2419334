#include "data/transfer/nevko/loader.h"

#include "base/line_reader.h"
#include "base/log_file.h"
#include "platform/terminal.h"
#include "tests/data/transfer/transfer_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/heap_peak.h"

#include <filesystem>
#include <fstream>

namespace ks::test {
namespace {

using platform::FileOperation;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string kHeader = "##@@&&\r\n#\r\n";
constexpr QStringView kLog = u"\\KS\\KS_LoadFromRMK.log";

/// A line of goods with the fewest columns allowed.
std::string Item(const std::string& code, const std::string& barcodes, const std::string& quantity,
                 const std::string& name = "Tea", const std::string& factor = "") {
    return code + ';' + barcodes + ';' + name + ";;9.5;" + quantity + ";;;;;;;;" + factor +
           ";;;1;0\r\n";
}

struct RecordedSteps : CNevkoProgress {
    void StartFile(const QString& title, int64_t /*size*/) override {
        texts += title;
        onStartFile();
    }
    void SetActivity(const QString& text) override { texts += text; }
    void SetPosition(int64_t /*inFile*/, int64_t inRun) override { position = inRun; }

    QStringList texts;
    int64_t position = 0;
    std::function<void()> onStartFile = [] {};
};

class NevkoLoader : public Transfer {
protected:
    static constexpr int kBarcodes = 4;
    static constexpr int kShared = 5;

    NevkoLoader() {
        const CDictFieldDesc key = Field(Text, 13, DICT_FIELD_KEY);
        const CDictFieldDesc number = Field(DictFieldType::AutoIncrement, 4);
        EXPECT_EQ(Open({Table(kGoods, {key, Field(Text, 20), Field(Real, 1), number}),
                        Table(kBarcodes, {key, Field(Text, 13), Field(Integer, 4)}),
                        Table(kShared, {key, key, Field(Text, 20), Field(Integer, 4), number})}),
                  RESULT_OK);
    }

    NevkoOutcome Load() {
        CNevkoLoader loader(*db, request);
        const NevkoOutcome outcome = loader.Load(steps);
        SetStorageFault({});
        platform::SetFileFault({});
        errors.clear();
        loader.ReportErrors([this](const QStringList& lines) {
            errors = lines;
            EXPECT_EQ(CLogFile(kLog.toString()).ReadLines(), lines);
        });
        EXPECT_FALSE(folder.Exists(kLog));
        return outcome;
    }

    /// One file that must load.
    void Load(const std::string& lines) {
        folder.Write(u"\\In\\a.txt", kHeader + lines);
        EXPECT_FALSE(Load().failed);
    }

    void UseSharedDictionary() {
        request.goods = {kShared, "Code;;Name;Quantity"};
        request.barcodes = {kShared, "WareID;Barcode"};
    }

    static QString At(int line, QStringView message) {
        return u"[\\In\\a.txt]: СТРОКА %1: %2"_s.arg(line).arg(message);
    }

    NevkoRequest request{.path = u"\\In\\*.txt"_s,
                         .goods = {{kGoods, " code ;Name;Quantity"}},
                         .barcodes = {{kBarcodes, "Barcode;WareID;Factor"}},
                         .useLoadMark = true};
    RecordedSteps steps;
    QStringList errors;
};

TEST_F(NevkoLoader, TheLoadMarkChangesOneByteAndKeepsAFileFromLoadingTwice) {
    for (const std::string& header : {kHeader, std::string("##@@&&\n#\n")}) {
        std::string text = header + Item("1", "", "1");
        folder.Write(u"\\In\\a.txt", text);
        EXPECT_FALSE(Load().failed);
        text[header == kHeader ? 8 : 7] = '@';
        EXPECT_EQ(folder.Read(u"\\In\\a.txt"), text);
        EXPECT_EQ(Load().resultText, u"Нет данных для загрузки");
    }
    EXPECT_THAT(Rows(), ElementsAre(u"1;Tea;2.0;1"));

    request.useLoadMark = false;
    folder.Write(u"\\In\\b.txt", kHeader + Item("1", "", "10"));
    EXPECT_FALSE(Load().failed);
    EXPECT_THAT(Rows(), ElementsAre(u"1;Tea;13.0;1"));
    EXPECT_EQ(folder.Read(u"\\In\\b.txt"), kHeader + Item("1", "", "10"));
}

TEST_F(NevkoLoader, MatchingFilesLoadInTheOrderOfTheirNamesOnceTheFlagIsThere) {
    const std::string first = kHeader + "$$$DELETEALLWARES\r\n";
    const std::string second = kHeader + Item("1", "", "1");
    folder.Write(u"\\In\\a.TXT", second);
    folder.Write(u"\\In\\Z.txt", first);
    folder.Write(u"\\In\\b.txt", "##@@&&x\r\n#\r\n" + Item("2", "", "1"));
    folder.Write(u"\\In\\c.dat", kHeader + Item("3", "", "1"));
    request.flagPath = u"\\In\\ready"_s;
    request.deleteFlag = true;
    const NevkoOutcome waiting = Load();
    EXPECT_FALSE(waiting.attempted || waiting.failed);

    folder.Write(request.flagPath, "");
    EXPECT_FALSE(Load().failed);
    EXPECT_THAT(steps.texts, ElementsAre(u"Z.txt [1 из 2]", u"Z.txt...", u"Удаление товаров...",
                                         u"Z.txt...", u"a.TXT [2 из 2]", u"a.TXT..."));
    EXPECT_EQ(steps.position, std::ssize(first + second));
    EXPECT_THAT(Rows(), ElementsAre(u"1;Tea;1.0;1"));
    EXPECT_FALSE(folder.Exists(request.flagPath));
    ExpectDatabaseReleased();
}

TEST_F(NevkoLoader, QuantitiesAreAddedOrReplacedAndGoodsDeleted) {
    const CommaLocale locale;
    Load(Item("1", "", "2.5") + Item("2", "", "2.5") + Item("123", "", "1") + "\r\n" +
         "  $$$addquantity \r\n" + Item("1", "", "1.5", "a\xA4z") + "$$$REPLACEQUANTITY\r\n" +
         Item("2", "", "1.5", "Tea" + std::string(3000, ' ')) + "$$$ADDQUANTITY;\r\n" +
         Item("1", "", "100") + "$$$ADDCARDS\r\n" + Item("9", "", "100") +
         "$$$DELETEWARESBYWARECODE\r\n123;x;y\r\n");
    EXPECT_THAT(Rows(), ElementsAre(u"1;a;z;4.0;1", u"2;Tea                 ;1.5;2"));
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(NevkoLoader, BarcodesComeWithTheGoodsOrOnLinesOfTheirOwn) {
    Load(Item("1", "111,222,", "1") + Item("2", "0", "1") + Item("3", "333", "1", "Tea", "6") +
         "$$$ADDBARCODES\r\n222,444;2;;12\r\n555;2;\r\n$$$DELETEALLWARES\r\n" + Item("4", "", "1"));
    EXPECT_THAT(Rows(kBarcodes), ElementsAre(u"111;1;1", u"222;2;12", u"333;3;6", u"444;2;12"));
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_THAT(errors, ElementsAre(At(8, u"Некорректное количество полей")));

    // An item without a mapped code goes by its mark.
    request.firstBarcodeOnly = true;
    request.goods->mapping = "Mark";
    std::string marked = Item("1", "111,222", "1");
    marked.insert(marked.size() - 2, ";;;;;;;;M-1");
    Load("$$$DELETEALLBARCODES\r\n$$$ADDQUANTITY\r\n" + marked);
    EXPECT_THAT(Rows(kBarcodes), ElementsAre(u"111;M-1;1"));
    Load("$$$DELETEWARESBYWARECODE\r\nM-1\r\n");
    EXPECT_THAT(Rows(), IsEmpty());

    request.goods.reset();
    Load(Item("1", "666", "1") + "$$$ADDBARCODES\r\n777,888;1;;2\r\n");
    EXPECT_THAT(Rows(kBarcodes), ElementsAre(u"111;M-1;1", u"777;1;2"));
}

TEST_F(NevkoLoader, ASharedDictionaryHasARecordForEachBarcode) {
    UseSharedDictionary();
    Load(Item("1", "111,222", "2") + Item("1", "111,222", "3") + Item("2", "", "7", "Salt") +
         "$$$ADDBARCODES\r\n333,444;2;;1\r\n555;9;;1\r\n");
    EXPECT_THAT(Rows(kShared), ElementsAre(u"1;111;Tea;5;1", u"1;222;Tea;5;2", u"2;;Salt;7;3",
                                           u"2;333;Salt;7;4", u"2;444;Salt;7;5"));
    EXPECT_THAT(errors,
                ElementsAre(At(8, u"Невозможно добавить ШК - не найден товар с данным кодом")));

    // With only the first barcode wanted, the barcodes an item has already are still brought up to
    // date, and the first new one ends a line of goods; a line of barcodes adds all its new ones
    // and ends at the first it has already.
    request.firstBarcodeOnly = true;
    Load(Item("1", "111,666,667", "1") + Item("3", "301,302", "1", "Sugar") +
         "$$$ADDBARCODES\r\n777,778;2;;1\r\n111,668;1;;1\r\n");
    EXPECT_THAT(Rows(kShared),
                ElementsAre(u"1;111;Tea;6;1", u"1;222;Tea;5;2", testing::_, testing::_, testing::_,
                            u"1;666;Tea;6;6", u"3;301;Sugar;1;7", u"2;777;Salt;7;8",
                            u"2;778;Salt;7;9"));
    EXPECT_THAT(errors, IsEmpty());

    const std::pair<std::string, QStringView> unfit[] = {
        {";;Barcode", u"Немозможно добавить ШК - в справочнике ШК нет ключевых полей"},
        {";Barcode", u"Нельзя ассоциировать ШК (у справочника ШК не задан код)"},
        {";Barcode;WareID", u"Нельзя ассоциировать ШК (у справочника ШК код не ключевое поле)"},
    };
    for (const auto& [mapping, message] : unfit) {
        request.barcodes->mapping = mapping;
        Load("$$$ADDBARCODES\r\n999;2;;1\r\n");
        EXPECT_THAT(errors, ElementsAre(At(4, message)));
    }
}

TEST_F(NevkoLoader, ARefusedValueSkipsItsLineAndLeavesNothingForTheNext) {
    // Without a key every line is a new record.
    request.goods->mapping = ";Name;;Code";
    Load(Item("5", "1", "1") + Item("5", "2", "1") + Item("-1", "3", "1") + Item("", "", "1", "X"));
    EXPECT_THAT(Rows(), ElementsAre(u";Tea;0.0;5"));
    EXPECT_THAT(Rows(kBarcodes), ElementsAre(u"1;5;1"));
    const auto failure = [](int line, Result code) {
        return At(line, u"Ошибка при исполнении SQL-запроса: "_s + ResultText(code));
    };
    EXPECT_THAT(errors, ElementsAre(failure(4, RESULT_NOT_UNIQUE),
                                    failure(5, RESULT_NEGATIVE_AUTOINCREMENT),
                                    failure(6, RESULT_NOT_UNIQUE)));

    // An empty number leaves that of an old record alone.
    request.goods->mapping = "Name;;Quantity;ParentCode";
    Load(Item("", "", "1") + Item("", "", "2"));
    EXPECT_THAT(Rows(), ElementsAre(testing::_, u"Tea;;3.0;6"));
}

TEST_F(NevkoLoader, ABadMappingRefusesTheRun) {
    const std::pair<std::string, QStringView> cases[] = {
        {"Codes", u"Поле 'Codes' не определено"},
        {"Code;;;;%s", u"Поле '%s' не определено"},
        {"Price", u"Строка - недопустимый тип данных для поля 'Price'"},
        {";;IsWare", u"Число с плавающей запятой - недопустимый тип данных для поля 'IsWare'"},
        {";;;Name", u"Целое число - недопустимый тип данных для поля 'Name'"},
        {";;;;Code", u"Строка соотвествия ошибочна"},
    };
    for (const auto& [mapping, message] : cases) {
        request.goods->mapping = mapping;
        const NevkoOutcome outcome = Load();
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.resultText, u"Справочник товаров. "_s + message.toString());
    }
    request.goods.reset();
    request.barcodes->mapping = ";;";
    EXPECT_EQ(Load().resultText, u"Справочник штрихкодов. Строка соотвествия ошибочна");
}

TEST_F(NevkoLoader, BadLinesAreListedUpToALimitAndTheLoadGoesOn) {
    std::string lines;
    for (int line = 0; line < 1100; ++line)
        lines += "1;;Tea;;;1;;;;;;;;;;;1;\r\n";
    Load(lines + Item("2", "", "1"));
    EXPECT_THAT(Rows(), ElementsAre(u"2;Tea;1.0;1"));
    ASSERT_EQ(errors.size(), 1001);
    EXPECT_EQ(errors.first(), At(3, u"Некорректное количество полей"));
    EXPECT_EQ(errors.last(),
              u"Достигнут предел числа ошибок. Исправьте имеющиеся ошибки и повторите загрузку.");
}

TEST_F(NevkoLoader, ALineOverTheBoundIsListedAndTheLinesAroundItLoad) {
    // Each long line would be a whole item but for its length: one at the bound is taken.
    const auto padded = [](const std::string& item, size_t length) {
        return std::string(length + 2 - item.size(), ' ') + item;
    };
    constexpr size_t kBound = CLineReader::kMaxLineLength;
    Load(Item("1", "", "1") + padded(Item("2", "", "1"), kBound) + Item("3", "", "1") +
         padded(Item("4", "", "1"), kBound + 1) + Item("5", "", "1"));
    EXPECT_THAT(Rows(),
                ElementsAre(u"1;Tea;1.0;1", u"2;Tea;1.0;2", u"3;Tea;1.0;3", u"5;Tea;1.0;4"));
    EXPECT_THAT(errors, ElementsAre(At(6, u"Некорректное количество полей")));
}

TEST_F(NevkoLoader, AFileWithoutLineBreaksTakesNoMoreThanTheBound) {
    if (!HeapPeak::IsAvailable())
        GTEST_SKIP() << "the heap is only counted under the sanitizers";
    // 300 MB of zeros that the file system does not store.
    folder.Write(u"\\In\\a.txt", kHeader + Item("1", "", "1"));
    const std::string host = platform::ToHostPath(u"\\In\\a.txt");
    std::filesystem::resize_file(host, 300'000'000);
    std::ofstream(host, std::ios::app) << "\r\n" << Item("2", "", "1");

    const HeapPeak heap;
    EXPECT_FALSE(Load().failed);
    EXPECT_LT(heap.BytesAboveStart(), 32 << 20);
    EXPECT_THAT(Rows(), ElementsAre(u"1;Tea;1.0;1", u"2;Tea;1.0;2"));
    EXPECT_THAT(errors, ElementsAre(At(4, u"Некорректное количество полей")));
}

TEST_F(NevkoLoader, AFailedCommitEndsTheRunWithoutAMark) {
    request.flagPath = u"\\In\\ready"_s;
    request.deleteFlag = true;
    for (const int count : {1, 2500}) {
        std::string text = kHeader;
        for (int code = 0; code < count; ++code)
            text += Item(std::to_string(code), "", "1");
        folder.Write(u"\\In\\a.txt", text);
        folder.Write(u"\\In\\b.txt", kHeader + Item("b", "", "1"));
        folder.Write(request.flagPath, "");
        steps = {};
        FailCommits([&] { return steps.position > std::ssize(text) / 2; });

        const NevkoOutcome outcome = Load();
        EXPECT_TRUE(outcome.failed && outcome.resultText.isEmpty());
        EXPECT_THAT(errors,
                    ElementsAre(u"[\\In\\a.txt]: "_s + ResultText(RESULT_FATAL_DATABASE_ERROR)));
        EXPECT_EQ(Rows().size(), count == 1 ? 0 : 999);
        EXPECT_EQ(folder.Read(u"\\In\\a.txt"), text);
        EXPECT_THAT(steps.texts, ElementsAre(u"a.txt [1 из 2]", u"a.txt..."));
        EXPECT_FALSE(folder.Exists(request.flagPath));
        ExpectDatabaseReleased();
    }
}

TEST_F(NevkoLoader, NothingIsWrittenAfterAFailedCommand) {
    Load(Item("1", "", "1"));
    const std::string text = kHeader + "$$$DELETEALLWARES\r\n$$$ADDBARCODES\r\n111;1;;1\r\n";
    folder.Write(u"\\In\\a.txt", text);
    SetStorageFault([failed = false](StorageOperation operation) mutable {
        return operation == StorageOperation::Write && !std::exchange(failed, true) ? ENOSPC : 0;
    });
    EXPECT_TRUE(Load().failed);
    EXPECT_EQ(errors.value(0),
              At(3, u"Ошибка При исполнении SQL-запроса: "_s + ResultText(RESULT_NO_FREE_SPACE)));
    EXPECT_THAT(Rows(kBarcodes), IsEmpty());
    EXPECT_EQ(folder.Read(u"\\In\\a.txt"), text);
}

TEST_F(NevkoLoader, AFileThatCannotBeReadOrMarkedIsReported) {
    const std::string text = kHeader + Item("1", "", "1");
    folder.Write(u"\\In\\a.txt", text);
    for (const auto& [operation, result] : {std::pair(FileOperation::Open, RESULT_FILE_UNAVAILABLE),
                                            {FileOperation::Read, ERROR_IO_DEVICE}}) {
        steps.onStartFile = [failing = operation] { FailFile(failing, "a.txt"); };
        const NevkoOutcome outcome = Load();
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.resultText, ResultText(result));
    }
    steps.onStartFile = [] { FailFile(FileOperation::Write, "a.txt"); };
    EXPECT_FALSE(Load().failed);
    EXPECT_THAT(errors, ElementsAre(u"[\\In\\a.txt]: "_s + ResultText(RESULT_FILE_UNAVAILABLE)));
    EXPECT_EQ(folder.Read(u"\\In\\a.txt"), text);

    LockFromAnotherThread();
    EXPECT_EQ(Load().resultText,
              u"Невзможно создать команду, возможно, неверная строка соответствий");
    request.path = u"\\\\server\\share\\a.txt"_s;
    EXPECT_EQ(Load().resultText, ResultText(ERROR_BAD_NETPATH));
}

} // namespace
} // namespace ks::test
