#pragma once

#include "data/db/dict_structure.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

/// A field's value, and its conversions from and to texts and the transfer form.
namespace ks {

/// What a column can hold: NULL, an integer, a real or Windows-1251 text.
using FieldValue = std::variant<std::monostate, int64_t, double, std::string>;
using RowId = int64_t;

/// As the engine converts between its types; NULL is 0 or empty.
[[nodiscard]] int64_t AsInteger(const FieldValue& value);
[[nodiscard]] double AsReal(const FieldValue& value);
[[nodiscard]] std::string AsText(const FieldValue& value);

/// The engine's order: NULL, then the numbers, then the texts byte by byte.
[[nodiscard]] std::partial_ordering CompareValues(const FieldValue& left, const FieldValue& right);

/// What a new record holds in a field that was not set.
[[nodiscard]] FieldValue DefaultValue(const CDictFieldDesc& field);
/// Unreadable numbers and dates are 0; a text is left uncut.
[[nodiscard]] FieldValue ParseFieldValue(const CDictFieldDesc& field, std::string_view text);
/// The part of a text that fits the field.
[[nodiscard]] std::string_view CutToField(const CDictFieldDesc& field, std::string_view text);
[[nodiscard]] bool IsKnownType(const CDictFieldDesc& field);
/// A negative number for a field that takes none.
[[nodiscard]] bool IsRefusedAsUnsigned(const CDictFieldDesc& field, const FieldValue& value);
[[nodiscard]] bool IsNegativeAutoIncrement(const CDictFieldDesc& field, const FieldValue& value);

/// Reals with the field's decimals, dates as date and time.
[[nodiscard]] std::string DefaultText(const CDictFieldDesc& field, const FieldValue& value);
/// The default text unless the format suits the field's type.
[[nodiscard]] QString FormattedText(const CDictFieldDesc& field, const FieldValue& value,
                                    QStringView format);

[[nodiscard]] std::string ToTransferForm(const CDictFieldDesc& field, const FieldValue& value);
[[nodiscard]] FieldValue FromTransferForm(const CDictFieldDesc& field, std::string_view bytes);

} // namespace ks
