#include "data/transfer/nevko/commands.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/translate.h"
#include "data/db/dict_database.h"
#include "data/transfer/import_errors.h"
#include "data/transfer/nevko/error_list.h"

#include <algorithm>
#include <span>
#include <tuple>
#include <utility>

namespace ks {
namespace {

constexpr size_t kFewestGoodsColumns = 18;
/// In these columns of a line of goods the byte stands for a ";".
constexpr char kEscapedSeparator = '\xA4';
constexpr size_t kTextColumns[] = {1, 2, 3, 19, 20, 25, 31};
constexpr int kQuantityDecimals = 6;

// Keys of the translation catalogues, each in its own spelling.
constexpr QStringView kWriteFailed = u"Ошибка при исполнении SQL-запроса";
constexpr QStringView kFindFailed = u"Ошибка выполнения SQL-запроса";
constexpr QStringView kDeleteFailed = u"Ошибка исполнения SQL-запроса";
constexpr QStringView kClearFailed = u"Ошибка При исполнении SQL-запроса";
constexpr QStringView kFailed = u"Ошибка";
constexpr QStringView kDatabaseFailed = u"Ошибка БД";

/// The fields that either mapping loads; both belong to one dictionary.
std::vector<int> LoadedFields(const NevkoFieldMapping& first, const NevkoFieldMapping& second) {
    std::vector<int> fields;
    for (int field = 0; field < first.table->GetFieldCount(); ++field) {
        if (first.fieldColumns[field] || second.fieldColumns[field])
            fields.push_back(field);
    }
    return fields;
}

std::vector<int> LoadedFields(const NevkoFieldMapping& mapping) {
    return LoadedFields(mapping, mapping);
}

/// Sets the fields that the mapping loads and leaves the others.
void Overlay(std::vector<std::string_view>& record, const NevkoFieldMapping& mapping,
             std::span<const std::string_view> columns) {
    for (size_t field = 0; field < record.size(); ++field) {
        if (const std::optional<int> column = mapping.fieldColumns[field])
            record[field] = columns[*column];
    }
}

/// Sets the fields that the mapping loads and empties the others.
void Fill(std::vector<std::string_view>& record, const NevkoFieldMapping& mapping,
          std::span<const std::string_view> columns) {
    record.assign(mapping.fieldColumns.size(), {});
    Overlay(record, mapping, columns);
}

} // namespace

CNevkoCommands::CNevkoCommands(CDictDatabase& database, std::optional<NevkoFieldMapping> goods,
                               std::optional<NevkoFieldMapping> barcodes, bool firstOnly,
                               CNevkoErrorList& errors)
    : m_database(database), m_goods(std::move(goods)), m_barcodes(std::move(barcodes)),
      m_firstOnly(firstOnly), m_errors(errors) {
    if (m_goods && !m_goods->FindMappedField(GOODS_CODE) && m_goods->FindMappedField(GOODS_MARK))
        m_keyColumn = GOODS_MARK;
}

Result CNevkoCommands::PrepareStatements() {
    Result result = RESULT_OK;
    if (m_goods) {
        result = m_goodsStatements.Prepare(m_database, *m_goods->table, LoadedFields(*m_goods),
                                           m_goods->FindMappedField(m_keyColumn));
    }
    if (m_barcodes && result == RESULT_OK) {
        result =
            m_barcodeStatements.Prepare(m_database, *m_barcodes->table, LoadedFields(*m_barcodes));
    }
    if (IsCombined() && result == RESULT_OK) {
        result = m_combinedStatements.Prepare(m_database, *m_goods->table,
                                              LoadedFields(*m_goods, *m_barcodes));
    }
    return result;
}

const NevkoCommandInfo* CNevkoCommands::FindCommand(std::string_view line) {
    using Self = CNevkoCommands;
    static constexpr NevkoCommandInfo kCommands[] = {
        {"$$$ADDQUANTITY", nullptr, &Self::OnQuantityLine<Quantity::Add>},
        {"$$$REPLACEQUANTITY", nullptr, &Self::OnQuantityLine<Quantity::Replace>},
        {"$$$REPLACEQUANTITYWITHOUTSALE", nullptr, &Self::OnQuantityLine<Quantity::Replace>},
        {"$$$DELETEALLWARES", &Self::OnDeleteAllWares, nullptr, u"Удаление товаров..."},
        {"$$$DELETEWARESBYWARECODE", nullptr, &Self::OnDeleteWareByCode},
        {"$$$ADDBARCODES", nullptr, &Self::OnBarcodeLine},
        {"$$$DELETEALLBARCODES", &Self::OnDeleteAllBarcodes, nullptr},
    };
    const auto* row = std::ranges::find(kCommands, ToUpperA(line), &NevkoCommandInfo::name);
    return row != std::end(kCommands) ? row : nullptr;
}

template <CNevkoCommands::Quantity quantity>
void CNevkoCommands::OnQuantityLine(std::string_view text) {
    if (!m_goods)
        return;
    std::optional<GoodsLine> line = SplitGoodsLine(text);
    if (!line)
        Refuse(kWrongColumnCount);
    else if (IsCombined())
        WriteGoodsPerBarcode(*line, quantity);
    else if (WriteGoods(*line, quantity) && m_barcodes)
        AddBarcodes(BarcodesOf(*line));
}

void CNevkoCommands::OnBarcodeLine(std::string_view text) {
    if (!m_barcodes)
        return;
    const std::vector<std::string_view> columns = SplitFieldsA(text, ';', BARCODE_COLUMN_COUNT);
    if (columns.size() < BARCODE_COLUMN_COUNT)
        Refuse(kWrongColumnCount);
    else
        AddBarcodes({columns[BARCODE_TEXT], columns[BARCODE_WARE_ID], {}, columns[BARCODE_FACTOR]});
}

void CNevkoCommands::OnDeleteWareByCode(std::string_view text) {
    if (!m_goods)
        return;
    // The current record may be the one that goes.
    std::ignore = m_database.ResetCursor(m_goods->table->id);
    if (const Result result = m_goodsStatements.DeleteByCode(text.substr(0, text.find(';')))) {
        Refuse(kDeleteFailed);
        m_stopped = IsFatalResult(result);
    }
}

void CNevkoCommands::DeleteAll(const std::optional<NevkoFieldMapping>& mapping) {
    if (mapping)
        Check(m_database.Clear(mapping->table->id), kClearFailed);
}

bool CNevkoCommands::IsCombined() const {
    return m_goods && m_barcodes && m_goods->table == m_barcodes->table;
}

std::optional<CNevkoCommands::GoodsLine> CNevkoCommands::SplitGoodsLine(std::string_view text) {
    // Only a line with an escaped separator is copied, to be mended; most lines have none.
    const bool escaped = text.find(kEscapedSeparator) != text.npos;
    if (escaped) {
        m_line = text;
        text = m_line;
    }
    GoodsLine line;
    size_t count = 0;
    for (size_t position = 0; count < line.size(); ++count) {
        const auto first = static_cast<ptrdiff_t>(position);
        const std::optional<std::string_view> column = NextTokenA(text, ';', position);
        if (!column)
            break;
        line[count] = *column;
        if (escaped && std::ranges::binary_search(kTextColumns, count)) {
            const auto start = m_line.begin() + first;
            std::replace(start, start + std::ssize(*column), kEscapedSeparator, ';');
        }
    }
    return count >= kFewestGoodsColumns ? std::optional(line) : std::nullopt;
}

CNevkoCommands::BarcodeLine CNevkoCommands::BarcodesOf(const GoodsLine& line) const {
    const std::string_view factor = line[GOODS_FACTOR];
    return {line[GOODS_BARCODES], line[m_keyColumn], {}, factor.empty() ? "1" : factor};
}

void CNevkoCommands::AddStoredQuantity(GoodsLine& line, const CDictStatement& stored) {
    const std::optional<int> field = m_goods->FindMappedField(GOODS_QUANTITY);
    if (!field)
        return;
    const CDictFieldDesc& desc = m_goods->table->fields[*field];
    std::string_view& column = line[GOODS_QUANTITY];
    if (desc.IsReal()) {
        const double sum = ParseDouble(column) + stored.ColumnDouble(*field);
        column = m_quantity = DoubleToTextA(sum, kQuantityDecimals);
    } else if (desc.IsInteger()) {
        column = m_quantity = std::to_string(ParseInt32(column) + stored.ColumnInt64(*field));
    }
}

bool CNevkoCommands::WriteGoods(GoodsLine& line, Quantity quantity) {
    Fill(m_record, *m_goods, line);
    if (!Check(m_goodsStatements.Find(m_record), kFindFailed))
        return false;
    const CDictStatement* stored = m_goodsStatements.Found();
    if (!stored)
        return Check(m_goodsStatements.Insert(m_record), kWriteFailed);
    if (quantity == Quantity::Add) {
        AddStoredQuantity(line, *stored);
        Overlay(m_record, *m_goods, line);
    }
    return Check(m_goodsStatements.Update(m_record), kWriteFailed);
}

void CNevkoCommands::WriteGoodsPerBarcode(GoodsLine& line, Quantity quantity) {
    BarcodeLine barcode = BarcodesOf(line);
    std::vector<std::string_view> list = SplitFieldsA(barcode[BARCODE_TEXT], ',');
    if (list.empty())
        list.emplace_back();
    for (const std::string_view text : list) {
        barcode[BARCODE_TEXT] = text;
        // The first record's sum stays in the line and is the quantity of the others too.
        const Written written =
            WriteCombined(line, barcode, std::exchange(quantity, Quantity::Replace));
        // Barcodes the item already has are brought up to date; only a new one ends the list.
        if (written == Written::Failed || (m_firstOnly && written == Written::Inserted))
            return;
    }
}

CNevkoCommands::Written CNevkoCommands::WriteCombined(GoodsLine& line, const BarcodeLine& barcode,
                                                      Quantity quantity) {
    Fill(m_record, *m_barcodes, barcode);
    Overlay(m_record, *m_goods, line);
    if (!Check(m_combinedStatements.Find(m_record), kFailed))
        return Written::Failed;
    const CDictStatement* stored = m_combinedStatements.Found();
    if (!stored)
        return Checked(m_combinedStatements.Insert(m_record), Written::Inserted, kWriteFailed);
    if (quantity == Quantity::Add) {
        AddStoredQuantity(line, *stored);
        Overlay(m_record, *m_goods, line);
    }
    return Checked(m_combinedStatements.Update(m_record), Written::Updated, kFailed);
}

void CNevkoCommands::AddBarcodes(BarcodeLine line) {
    const std::string_view list = line[BARCODE_TEXT];
    if (ConsistsOfChars(list, " 0"))
        return;
    size_t position = 0;
    while (const std::optional<std::string_view> text = NextTokenA(list, ',', position)) {
        line[BARCODE_TEXT] = *text;
        const Written written = WriteBarcode(line);
        if (written == Written::Failed || (m_firstOnly && EndsBarcodeList(written)))
            return;
    }
}

bool CNevkoCommands::EndsBarcodeList(Written written) const {
    // A shared dictionary copies the item for each new barcode, so the copies go on to the end.
    return !IsCombined() || written == Written::Updated;
}

CNevkoCommands::Written CNevkoCommands::WriteBarcode(const BarcodeLine& barcode) {
    if (IsCombined() && !m_barcodeStatements.HasKey())
        return Refuse(u"Немозможно добавить ШК - в справочнике ШК нет ключевых полей");
    Fill(m_record, *m_barcodes, barcode);
    if (m_barcodeStatements.Find(m_record) != RESULT_OK)
        return Stop(kDatabaseFailed);
    if (m_barcodeStatements.Found())
        return Checked(m_barcodeStatements.Update(m_record), Written::Updated);
    if (IsCombined())
        return InsertCopyOfGoods(barcode);
    return Checked(m_barcodeStatements.Insert(m_record), Written::Inserted);
}

CNevkoCommands::Written CNevkoCommands::InsertCopyOfGoods(const BarcodeLine& barcode) {
    const std::vector<CDictFieldDesc>& fields = m_goods->table->fields;
    const std::optional<int> codeField = m_barcodes->FindMappedField(BARCODE_WARE_ID);
    if (!codeField)
        return Refuse(u"Нельзя ассоциировать ШК (у справочника ШК не задан код)");
    if (!fields[*codeField].IsKey())
        return Refuse(u"Нельзя ассоциировать ШК (у справочника ШК код не ключевое поле)");
    if (!m_goodsStatements.HasKey())
        return Stop(kDatabaseFailed);

    Record record(fields.size());
    record[*codeField] = barcode[BARCODE_WARE_ID];
    if (!Check(m_goodsStatements.Find(record)))
        return Written::Failed;
    const CDictStatement* goods = m_goodsStatements.Found();
    if (!goods)
        return Refuse(u"Невозможно добавить ШК - не найден товар с данным кодом");

    std::vector<std::string> stored(fields.size());
    for (int field = 0; field < std::ssize(fields); ++field) {
        if (fields[field].type != DictFieldType::AutoIncrement)
            stored[field] = goods->ColumnText(field);
        record[field] = stored[field];
    }
    Overlay(record, *m_barcodes, barcode);
    return Checked(m_goodsStatements.Insert(record), Written::Inserted);
}

bool CNevkoCommands::Check(Result result, QStringView context) {
    if (result == RESULT_OK)
        return true;
    const QString reason = Translate(ResultText(result));
    m_errors.AddError(context.isEmpty() ? reason : Format(u"%s: %s", Translate(context), reason));
    m_stopped = IsFatalResult(result);
    return false;
}

CNevkoCommands::Written CNevkoCommands::Checked(Result result, Written written,
                                                QStringView context) {
    return Check(result, context) ? written : Written::Failed;
}

CNevkoCommands::Written CNevkoCommands::Refuse(QStringView message) {
    m_errors.AddError(Translate(message));
    return Written::Failed;
}

CNevkoCommands::Written CNevkoCommands::Stop(QStringView message) {
    m_stopped = true;
    return Refuse(message);
}

} // namespace ks
