#pragma once

#include "base/result.h"
#include "data/transfer/nevko/mapping.h"
#include "data/transfer/nevko/statements.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class CDictDatabase;
class CNevkoCommands;
class CNevkoErrorList;

struct NevkoCommandInfo {
    std::string_view name;
    /// Runs when the command's own line is read; may be null.
    void (CNevkoCommands::*onCommand)();
    /// Runs for each data line up to the next command; may be null.
    void (CNevkoCommands::*onLine)(std::string_view line);
    /// What the user reads while `onCommand` runs, untranslated; may be empty.
    QStringView activity = {};
};

/// What the "$$$" commands of a cash-register file do to the goods and the barcodes. Both may live
/// in one dictionary, which then has a record for each barcode of an item.
class CNevkoCommands {
public:
    /// Either mapping may be absent. With `firstOnly` a list of barcodes ends after its first
    /// record; in a shared dictionary, after the first new record of a line of goods, and after the
    /// first existing barcode of a line of barcodes.
    CNevkoCommands(CDictDatabase& database, std::optional<NevkoFieldMapping> goods,
                   std::optional<NevkoFieldMapping> barcodes, bool firstOnly,
                   CNevkoErrorList& errors);

    [[nodiscard]] Result PrepareStatements();

    /// By its whole line, in any case. Null for the many commands of the format that mean nothing
    /// to a terminal, such as "$$$ADDCARDS", and for unknown ones.
    [[nodiscard]] static const NevkoCommandInfo* FindCommand(std::string_view line);

    /// Lists a data line that could not be read whole, as one of the wrong field count.
    void RefuseLine() { Refuse(kWrongColumnCount); }

    /// An error has been listed after which nothing more may be written.
    [[nodiscard]] bool IsStopped() const { return m_stopped; }

private:
    static constexpr QStringView kWrongColumnCount = u"Некорректное количество полей";

    enum class Quantity { Add, Replace };
    using GoodsLine = std::array<std::string_view, GOODS_COLUMN_COUNT>;
    using BarcodeLine = std::array<std::string_view, BARCODE_COLUMN_COUNT>;
    using Record = std::vector<std::string_view>;

    template <Quantity quantity>
    void OnQuantityLine(std::string_view text);
    void OnBarcodeLine(std::string_view text);
    void OnDeleteWareByCode(std::string_view text);
    void OnDeleteAllWares() { DeleteAll(m_goods); }
    void OnDeleteAllBarcodes() { DeleteAll(m_barcodes); }

    [[nodiscard]] bool IsCombined() const;
    [[nodiscard]] std::optional<GoodsLine> SplitGoodsLine(std::string_view text);
    [[nodiscard]] BarcodeLine BarcodesOf(const GoodsLine& line) const;
    void AddStoredQuantity(GoodsLine& line, const CDictStatement& stored);
    void DeleteAll(const std::optional<NevkoFieldMapping>& mapping);

    /// How a record was written; Failed when nothing was, and the reason is listed.
    enum class Written { Failed, Inserted, Updated };

    // False when it has written nothing and listed the reason.
    bool WriteGoods(GoodsLine& line, Quantity quantity);
    Written WriteCombined(GoodsLine& line, const BarcodeLine& barcode, Quantity quantity);
    Written WriteBarcode(const BarcodeLine& barcode);
    Written InsertCopyOfGoods(const BarcodeLine& barcode);
    /// Whether a list of barcodes ends after this record when only the first is wanted.
    [[nodiscard]] bool EndsBarcodeList(Written written) const;

    void WriteGoodsPerBarcode(GoodsLine& line, Quantity quantity);
    void AddBarcodes(BarcodeLine line);

    /// These list an error. Check passes RESULT_OK, says whether it was, and stops when the error
    /// is fatal; Checked gives `written` for RESULT_OK. Refuse and Stop end the write.
    bool Check(Result result, QStringView context = {});
    Written Checked(Result result, Written written, QStringView context = {});
    Written Refuse(QStringView message);
    Written Stop(QStringView message);

    CDictDatabase& m_database;
    const std::optional<NevkoFieldMapping> m_goods;
    const std::optional<NevkoFieldMapping> m_barcodes;
    const bool m_firstOnly;
    CNevkoErrorList& m_errors;
    /// The column that identifies an item.
    int m_keyColumn = GOODS_CODE;
    CNevkoStatements m_goodsStatements;
    CNevkoStatements m_barcodeStatements;
    CNevkoStatements m_combinedStatements;
    bool m_stopped = false;

    /// The current line when it had to be mended, its summed quantity and the record being
    /// written; views point into them, or into the line as it was given.
    std::string m_line;
    std::string m_quantity;
    Record m_record;
};

} // namespace ks
