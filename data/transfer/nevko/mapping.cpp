#include "data/transfer/nevko/mapping.h"

#include "base/text.h"
#include "base/translate.h"

#include <algorithm>

namespace ks {
namespace {

constexpr size_t kMaxItems = 50;

enum AllowedTypes { REAL = 1, INTEGER = 2, TEXT = 4, ANY = REAL | INTEGER | TEXT };

struct NevkoColumnInfo {
    NevkoMappingKind kind;
    std::string_view name;
    int column;
    int allowedTypes;
};

constexpr NevkoColumnInfo kColumns[] = {
    {NEVKO_MAPPING_GOODS, "Code", GOODS_CODE, ANY},
    {NEVKO_MAPPING_GOODS, "Mark", GOODS_MARK, ANY},
    {NEVKO_MAPPING_GOODS, "Name", GOODS_NAME, TEXT},
    {NEVKO_MAPPING_GOODS, "Price", GOODS_PRICE, REAL | INTEGER},
    {NEVKO_MAPPING_GOODS, "Quantity", GOODS_QUANTITY, REAL | INTEGER},
    {NEVKO_MAPPING_GOODS, "ParentCode", GOODS_PARENT_CODE, ANY},
    {NEVKO_MAPPING_GOODS, "IsWare", GOODS_IS_WARE, INTEGER},
    {NEVKO_MAPPING_BARCODES, "WareID", BARCODE_WARE_ID, ANY},
    {NEVKO_MAPPING_BARCODES, "Barcode", BARCODE_TEXT, TEXT},
    {NEVKO_MAPPING_BARCODES, "Factor", BARCODE_FACTOR, REAL | INTEGER},
};

const NevkoColumnInfo* FindColumn(NevkoMappingKind kind, std::string_view name) {
    const auto* row = std::ranges::find_if(kColumns, [&](const NevkoColumnInfo& column) {
        return column.kind == kind && EqualsNoCaseA(column.name, name);
    });
    return row != std::end(kColumns) ? row : nullptr;
}

/// The format of the complaint; empty when the field can take the column. A date takes any.
QStringView CheckType(const CDictFieldDesc& field, int allowedTypes) {
    if (field.type == DictFieldType::Text && !(allowedTypes & TEXT))
        return u"Строка - недопустимый тип данных для поля '%s'";
    if (field.IsReal() && !(allowedTypes & REAL))
        return u"Число с плавающей запятой - недопустимый тип данных для поля '%s'";
    if (field.IsInteger() && !(allowedTypes & INTEGER))
        return u"Целое число - недопустимый тип данных для поля '%s'";
    return {};
}

} // namespace

std::optional<int> NevkoFieldMapping::FindMappedField(int column) const {
    for (auto field = static_cast<int>(fieldColumns.size()) - 1; field >= 0; --field) {
        if (fieldColumns[field] == column)
            return field;
    }
    return std::nullopt;
}

std::optional<NevkoFieldMapping> ParseMapping(NevkoMappingKind kind, const CDictTableDesc* table,
                                              std::string_view text, QString& message) {
    const auto refuse = [&](const QString& reason) {
        const QStringView label =
            kind == NEVKO_MAPPING_GOODS ? u"Справочник товаров." : u"Справочник штрихкодов.";
        message = Translate(label) + u' ' + reason;
        return std::nullopt;
    };

    NevkoFieldMapping mapping{table};
    mapping.fieldColumns.resize(table ? table->fields.size() : 0);
    bool loadsAnything = false;
    const std::vector<std::string_view> items = SplitFieldsA(text, ';', kMaxItems);
    for (size_t field = 0; field < items.size(); ++field) {
        const std::string_view name = TrimA(items[field]);
        if (name.empty())
            continue;
        const NevkoColumnInfo* column = FindColumn(kind, name);
        if (!column)
            return refuse(FormatTranslated(u"Поле '%s' не определено", items[field]));
        if (field >= mapping.fieldColumns.size())
            continue;
        if (const QStringView complaint = CheckType(table->fields[field], column->allowedTypes);
            !complaint.isEmpty())
            return refuse(FormatTranslated(complaint, items[field]));
        mapping.fieldColumns[field] = column->column;
        loadsAnything = true;
    }
    if (!loadsAnything)
        return refuse(Translate(u"Строка соотвествия ошибочна"));
    return mapping;
}

} // namespace ks
