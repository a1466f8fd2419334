#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace ks {

/// The value of "parameter=" in a header value as it came, before any encoded word in it is
/// decoded: in double quotes it is read as RFC 2045 says, ";" and backslash escapes included;
/// without them it runs to the next ";" and loses the quotes at its ends. A parameter that follows
/// another without a ";" is read the second way. Empty when the header has no such parameter.
[[nodiscard]] std::optional<QString> FindPlainParameter(QStringView value, QStringView parameter);

/// The value of a header parameter in the extended form that carries text outside ASCII:
/// "name*=utf-8''%D0%AF.txt", or cut into numbered pieces, in any order:
/// "name*0*=utf-8'ru'%D0; name*1*=%AF; name*2=\".txt\"". The charset is any that
/// CMailTextDecoder reads, or none at all, which reads as Windows-1251; the language is ignored.
///
/// Empty when the parameter has no such form, or when it cannot be read whole: a "%" without two
/// hexadecimal digits, a charset that is not known, a byte that the charset lacks or invalid
/// UTF-8, a piece that is missing or given twice.
[[nodiscard]] std::optional<QString> FindExtendedParameter(QStringView value,
                                                           QStringView parameter);

} // namespace ks
