#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Trimming, splitting and case mapping. The suffix A marks byte text, W wide text. A returned view
/// points into the argument and must not outlive it.
namespace ks {

// Byte text.

/// Removes every character of `set` from the start, the end or both.
std::string_view TrimLeftA(std::string_view text, std::string_view set = " ");
std::string_view TrimRightA(std::string_view text, std::string_view set = " ");
std::string_view TrimA(std::string_view text, std::string_view set = " ");

/// These two know the Latin letters only.
std::string ToUpperA(std::string_view text);
bool EqualsNoCaseA(std::string_view left, std::string_view right);

/// True when every byte of the text is in the set, and so for an empty text.
bool ConsistsOfChars(std::string_view text, std::string_view set);

/// The text up to its first zero byte.
std::string_view UpToZero(std::string_view text);

/// The first `maxCount` fields of a line. Empty fields count, but a separator at the very end adds
/// none, and an empty line has none.
std::vector<std::string_view> SplitFieldsA(std::string_view line, char separator,
                                           size_t maxCount = SIZE_MAX);

/// The text from `position` up to the next separator or the end; `position` moves past it. Empty
/// once `position` is at the end.
std::optional<std::string_view> NextTokenA(std::string_view text, char separator, size_t& position);

/// The value of a hexadecimal digit of either case.
std::optional<int> HexDigitValue(char16_t digit);

/// A character that is no hexadecimal digit counts as 0.
uint8_t HexPairToByte(char high, char low);

// Wide text.

/// Blank, tab, CR, LF, vertical tab and form feed. QString::trimmed knows more, such as U+00A0.
inline constexpr QStringView kWhiteSpace = u" \t\r\n\v\f";

/// Removes every character of `set` from the start, the end or both.
QString TrimLeftW(QStringView text, QStringView set = kWhiteSpace);
QString TrimRightW(QStringView text, QStringView set = kWhiteSpace);
QString TrimW(QStringView text, QStringView set = kWhiteSpace);

/// Maps each UTF-16 unit by itself, so that the length never changes.
QString ToUpperW(QStringView text);
QString ToLowerW(QStringView text);

/// The characters from `start` through `end` inclusive, as far as the text has them.
QString SubstringW(QStringView text, qsizetype start, qsizetype end);

/// Splits at CR, LF, CR LF and LF CR. What follows the last break is a line, even when empty.
QStringList SplitLinesW(QStringView text);

/// The text in the middle of `width` fill characters; an odd one goes to the right.
QString CenterPadW(QStringView text, QChar fill, qsizetype width);

/// As NextTokenA. An empty separator is never found.
std::optional<QString> NextTokenW(QStringView text, QStringView separator, qsizetype& position);

} // namespace ks
