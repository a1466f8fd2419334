#include "data/db/field_value.h"

#include "base/byte_reader.h"
#include "base/code_pages.h"
#include "base/date_time.h"
#include "base/format.h"
#include "base/numbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>

namespace ks {
namespace {

bool IsStoredAsReal(const CDictFieldDesc& field) {
    return field.IsReal() || field.type == DictFieldType::DateTime;
}

int StorageClassRank(const FieldValue& value) {
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    return std::holds_alternative<std::string>(value) ? 2 : 1;
}

/// True when the format takes no value, or one of the given kind.
bool Suits(QStringView format, FormatSpec::Kind kind) {
    int conversions = 0;
    for (qsizetype at = format.indexOf(u'%'); at >= 0;) {
        const std::optional<FormatSpec> spec = ParseFormatSpec(format.sliced(at));
        if (!spec)
            return false;
        if (spec->kind != FormatSpec::Kind::Percent && (spec->kind != kind || ++conversions > 1))
            return false;
        at = format.indexOf(u'%', at + spec->length);
    }
    return true;
}

} // namespace

int64_t AsInteger(const FieldValue& value) {
    if (const auto* integer = std::get_if<int64_t>(&value))
        return *integer;
    if (const auto* text = std::get_if<std::string>(&value))
        return ParseInt64(*text);
    return TruncateToInt64(AsReal(value));
}

double AsReal(const FieldValue& value) {
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* integer = std::get_if<int64_t>(&value))
        return static_cast<double>(*integer);
    const auto* text = std::get_if<std::string>(&value);
    return text ? ParseDouble(*text) : 0;
}

std::string AsText(const FieldValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* integer = std::get_if<int64_t>(&value))
        return std::to_string(*integer);
    const auto* real = std::get_if<double>(&value);
    if (!real)
        return {};
    // The engine's own text of a real: 15 digits, and always a point.
    std::array<char, 32> buffer{};
    return sqlite3_snprintf(buffer.size(), buffer.data(), "%!.15g", *real);
}

std::partial_ordering CompareValues(const FieldValue& left, const FieldValue& right) {
    if (left.index() == right.index())
        return left <=> right;
    if (StorageClassRank(left) == StorageClassRank(right))
        return AsReal(left) <=> AsReal(right);
    return StorageClassRank(left) <=> StorageClassRank(right);
}

FieldValue DefaultValue(const CDictFieldDesc& field) {
    if (field.type == DictFieldType::AutoIncrement)
        return {};
    if (field.IsInteger())
        return int64_t{0};
    if (IsStoredAsReal(field))
        return 0.0;
    return std::string();
}

FieldValue ParseFieldValue(const CDictFieldDesc& field, std::string_view text) {
    if (field.IsInteger())
        return int64_t{ParseInt32(text)};
    if (field.IsReal())
        return ParseDouble(text);
    if (field.type == DictFieldType::DateTime)
        return ParseDateValue(AnsiToWide(text));
    return std::string(text.substr(0, text.find('\0')));
}

std::string_view CutToField(const CDictFieldDesc& field, std::string_view text) {
    return text.substr(0, std::min<size_t>(field.Width(), text.find('\0')));
}

bool IsKnownType(const CDictFieldDesc& field) {
    return field.type >= DictFieldType::Text && field.type <= DictFieldType::DateTime;
}

bool IsRefusedAsUnsigned(const CDictFieldDesc& field, const FieldValue& value) {
    return (field.type == DictFieldType::UnsignedInteger ||
            field.type == DictFieldType::UnsignedReal) &&
           AsReal(value) < 0;
}

bool IsNegativeAutoIncrement(const CDictFieldDesc& field, const FieldValue& value) {
    return field.type == DictFieldType::AutoIncrement && AsInteger(value) < 0;
}

std::string DefaultText(const CDictFieldDesc& field, const FieldValue& value) {
    if (field.IsReal())
        return DoubleToTextA(AsReal(value), std::clamp(field.length, 0, FormatSpec::kMaxWidth));
    if (field.type == DictFieldType::DateTime)
        return WideToAnsi(FormatDateValue(AsReal(value)));
    return AsText(value);
}

QString FormattedText(const CDictFieldDesc& field, const FieldValue& value, QStringView format) {
    if (field.type == DictFieldType::DateTime)
        return FormatDateValueStyled(AsReal(value), format);
    if (!format.isEmpty() && !format.startsWith(kDateStyleMarker)) {
        if (field.IsReal() && Suits(format, FormatSpec::Kind::Real))
            return Format(format, AsReal(value));
        if (field.IsInteger() && Suits(format, FormatSpec::Kind::Integer))
            return Format(format, AsInteger(value));
        if (std::holds_alternative<std::string>(value) && Suits(format, FormatSpec::Kind::Text))
            return Format(format, std::get<std::string>(value));
    }
    return AnsiToWide(DefaultText(field, value));
}

std::string ToTransferForm(const CDictFieldDesc& field, const FieldValue& value) {
    if (IsStoredAsReal(field)) {
        const auto bytes = std::bit_cast<std::array<char, sizeof(double)>>(AsReal(value));
        return {bytes.begin(), bytes.end()};
    }
    if (!field.IsInteger())
        return std::string(CutToField(field, AsText(value)));
    std::string bytes(field.Width(), '\0');
    auto number = static_cast<int32_t>(AsInteger(value));
    for (char& byte : bytes) {
        byte = static_cast<char>(number);
        number >>= 8;
    }
    return bytes;
}

FieldValue FromTransferForm(const CDictFieldDesc& field, std::string_view bytes) {
    if (IsStoredAsReal(field))
        return CByteReader(bytes).Read<double>();
    if (!field.IsInteger())
        return std::string(CutToField(field, bytes));
    std::array<char, sizeof(int32_t)> padded{};
    bytes.copy(padded.data(), std::min<size_t>(field.Width(), padded.size()));
    const auto number = std::bit_cast<int32_t>(padded);
    if (field.type == DictFieldType::Integer && field.Width() == 1)
        return int64_t{static_cast<int8_t>(number)};
    if (field.type == DictFieldType::Integer && field.Width() == 2)
        return int64_t{static_cast<int16_t>(number)};
    return int64_t{number};
}

} // namespace ks
