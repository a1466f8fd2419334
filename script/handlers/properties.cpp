#include "script/handlers/properties.h"

#include "base/format.h"
#include "base/numbers.h"
#include "forms/model/table_column.h"
#include "forms/model/text_style.h"
#include "platform/ui/fonts.h"

#include <QStringList>

#include <algorithm>
#include <concepts>
#include <span>
#include <type_traits>

namespace ks {
namespace {

constexpr int kMaxArrayLength = 65535;

// A member as a script value, by its type.

QString ToText(const QString& text) {
    return text;
}

QString ToText(std::integral auto number) {
    return Int64ToText(number);
}

QString ToText(CTextStyle style) {
    // The font has only the styles that it can draw.
    style.font.flags &= FONT_BOLD | FONT_ITALIC | FONT_UNDERLINE | FONT_STRIKEOUT;
    return FormatFontText(style);
}

template <typename Value>
QString ToText(const std::optional<Value>& value) {
    return ToText(value.value_or(Value{}));
}

Result Assign(QString& member, const QString& text) {
    member = text;
    return RESULT_OK;
}

template <std::integral Number>
Result Assign(Number& member, const QString& text) {
    member = static_cast<Number>(ParseInt64(text));
    return RESULT_OK;
}

Result Assign(CTextStyle& member, const QString& text) {
    const QStringList parts = text.split(u'¦');
    if (parts.size() < 4)
        return RESULT_INVALID_PARAMETER;
    member = {{parts[0], ParseLowInt32(parts[1]), static_cast<uint8_t>(ParseLowInt32(parts[2]))},
              static_cast<ColorRef>(ParseLowInt32(parts[3]))};
    return RESULT_OK;
}

template <typename Value>
Result Assign(std::optional<Value>& member, const QString& text) {
    Value value{};
    const Result result = Assign(value, text);
    if (result == RESULT_OK)
        member = value;
    return result;
}

enum class IndexSource { None, Argument, Slot };

template <typename Object>
struct Property {
    int id;
    QString (*get)(const Object& object, int index);
    /// Null for one that is read-only.
    Result (*set)(Object& object, int index, const QString& text);
    IndexSource indexSource = IndexSource::None;
};

template <typename Object, auto member>
constexpr Property<Object> Member(int id) {
    return {id, [](const Object& object, int) { return ToText(object.*member); },
            [](Object& object, int, const QString& text) { return Assign(object.*member, text); }};
}

QString GetLength(const CStringContainer& strings, int) {
    return ToText(strings.GetCount());
}

Result SetLength(CStringContainer& strings, int, const QString& text) {
    const int64_t length = ParseInt64(text);
    if (length < 0 || length > kMaxArrayLength)
        return RESULT_CANNOT_SET_VALUE;
    strings.SetCount(static_cast<int>(length));
    return RESULT_OK;
}

QString GetItem(const CStringContainer& strings, int index) {
    return strings.GetAt(index);
}

Result SetItem(CStringContainer& strings, int index, const QString& text) {
    strings.SetAt(index, text);
    return RESULT_OK;
}

using Column = CTableColumn;
using Style = CTableStyle;

constexpr Property<Column> kColumnProperties[] = {
    Member<Column, &Column::name>(100),             // Имя
    Member<Column, &Column::title>(101),            // Заголовок
    Member<Column, &Column::field>(102),            // Поле
    Member<Column, &Column::placement>(103),        // Расположение
    Member<Column, &Column::bodyHeight>(104),       // ВысотаТабличнойЧасти
    Member<Column, &Column::headerHeight>(105),     // ВысотаЗаголовка
    Member<Column, &Column::width>(106),            // Ширина
    Member<Column, &Column::drawRightBorder>(107),  // РисоватьПравуюГраницу
    Member<Column, &Column::drawBottomBorder>(108), // РисоватьНижнююГраницу
    Member<Column, &Column::alignment>(109),        // Выравнивание
    Member<Column, &Column::format>(110),           // Формат
    Member<Column, &Column::resizable>(111),        // Фиксировано
    Member<Column, &Column::borderColor>(112),      // ЦветГраницы
    Member<Column, &Column::bodyBackColor>(113),    // ЦветФонаТабличнойЧасти
    Member<Column, &Column::headerBackColor>(114),  // ЦветФонаЗаголовка
    Member<Column, &Column::bodyStyle>(115),        // ШрифтТабличнойЧасти
    Member<Column, &Column::headerStyle>(116),      // ШрифтТабличнойЧасти too
};

constexpr Property<Style> kStyleProperties[] = {
    Member<Style, &Style::borderColor>(210),   // ЦветГраницы
    Member<Style, &Style::bodyBackColor>(211), // ЦветФонаТабличнойЧасти
    Member<Style, &Style::bodyStyle>(212),     // ШрифтТабличнойЧасти
};

constexpr Property<CStringContainer> kListProperties[] = {
    {200, GetLength, nullptr},                      // Длина
    {201, GetItem, SetItem, IndexSource::Argument}, // ПоИндексу
};

constexpr Property<CStringContainer> kArrayProperties[] = {
    {300, GetLength, SetLength},                // Длина
    {301, GetItem, SetItem, IndexSource::Slot}, // Значения
};

constexpr auto PropertiesOf(const CTableColumn&) {
    return std::span(kColumnProperties);
}

constexpr auto PropertiesOf(const CTableStyle&) {
    return std::span(kStyleProperties);
}

constexpr auto PropertiesOf(const CStringListValue&) {
    return std::span(kListProperties);
}

constexpr auto PropertiesOf(const CStringArrayValue&) {
    return std::span(kArrayProperties);
}

/// Null when the object has no such property.
const auto* FindProperty(const auto& object, const PropertyPath& path) {
    const auto properties = PropertiesOf(object);
    const auto found = std::ranges::find_if(
        properties, [id = path.operand.GetSlot(0)](const auto& row) { return row.id == id; });
    return found != properties.end() ? &*found : nullptr;
}

std::optional<int> FindIndex(IndexSource source, const PropertyPath& path) {
    return source == IndexSource::Argument ? path.argument : path.operand.GetSlot(2);
}

Result Get(const QString& value, const PropertyPath&, QString& text) {
    text = value;
    return RESULT_OK;
}

template <typename Object>
Result Get(const Object& object, const PropertyPath& path, QString& text) {
    if constexpr (std::is_pointer_v<Object>) {
        return object ? Get(*object, path, text) : RESULT_UNKNOWN_OBJECT_TYPE;
    } else {
        const auto* property = FindProperty(object, path);
        const auto index = property ? FindIndex(property->indexSource, path) : std::nullopt;
        if (!index)
            return RESULT_CANNOT_GET_VALUE;
        text = property->get(object, *index);
        return RESULT_OK;
    }
}

Result Set(QString& value, const PropertyPath&, const QString& text) {
    return Assign(value, text);
}

template <typename Object>
Result Set(Object& object, const PropertyPath& path, const QString& text) {
    if constexpr (std::is_pointer_v<Object>) {
        constexpr bool isColumn = std::is_same_v<Object, CTableColumn*>;
        if (!object)
            return isColumn ? RESULT_CANNOT_SET_VALUE : RESULT_UNKNOWN_OBJECT_TYPE;
        return Set(*object, path, text);
    } else {
        const auto* property = FindProperty(object, path);
        if (!property || !property->set)
            return RESULT_CANNOT_SET_VALUE;
        const auto index = FindIndex(property->indexSource, path);
        return index ? property->set(object, *index, text) : RESULT_CANNOT_GET_VALUE;
    }
}

} // namespace

Result GetParameterValue(const CValue& value, const PropertyPath& path, QString& text) {
    return std::visit([&](const auto& held) { return Get(held, path, text); }, value);
}

Result SetParameterValue(CValue& value, const PropertyPath& path, const QString& text) {
    return std::visit([&](auto& held) { return Set(held, path, text); }, value);
}

QString FormatFontText(const CTextStyle& style) {
    return Format(u"%s¦%d¦%d¦%d", style.font.face, style.font.height, style.font.flags,
                  style.color);
}

CTextStyle GetTextStyle(const COperand& font) {
    return {{font.GetName(), font.GetId(), static_cast<uint8_t>(font.GetIndex())},
            static_cast<ColorRef>(font.GetSlot(COperand::kFontColorSlot))};
}

} // namespace ks
