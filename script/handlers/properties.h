#pragma once

#include "base/result.h"
#include "script/model/operand.h"
#include "script/model/value.h"

#include <QString>

#include <optional>

/// How a script reads and writes the parameters of an event: a text as it is, an object through
/// its properties.
namespace ks {

struct CTextStyle;

/// The property that an event-parameter operand names.
struct PropertyPath {
    /// Slot 0 is the property's id; slot 2 the index of a record's field.
    const COperand& operand;
    /// The value of the operand's first argument, when it has one: the index into a list.
    std::optional<int> argument;
};

/// RESULT_CANNOT_GET_VALUE for a property that the object lacks, RESULT_UNKNOWN_OBJECT_TYPE when
/// there is no object.
[[nodiscard]] Result GetParameterValue(const CValue& value, const PropertyPath& path,
                                       QString& text);
/// RESULT_CANNOT_SET_VALUE for a property that is missing or read-only. A failure changes nothing.
[[nodiscard]] Result SetParameterValue(CValue& value, const PropertyPath& path,
                                       const QString& text);

/// A font as a script value: "face¦height¦flags¦colour".
[[nodiscard]] QString FormatFontText(const CTextStyle& style);
/// The font that an operand of kind Font describes.
[[nodiscard]] CTextStyle GetTextStyle(const COperand& font);

} // namespace ks
