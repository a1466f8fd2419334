#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

/// Conversions between wide text and the 8-bit text of files, the database and the wire, which is
/// Windows-1251. All of them map one unit to one unit, zero bytes included.
namespace ks {

char16_t Win1251ToWideChar(char byte);

/// Every byte survives the round trip through Win1251ToWideChar. U+0080..U+00FF pass as bytes; any
/// other character that the code page lacks is looked up by its low byte, which mostly gives '?'.
char WideCharToWin1251(char16_t character);

QString AnsiToWide(std::string_view bytes);
std::string WideToAnsi(QStringView text);

/// The DOS Cyrillic code page of archive entry names. Lossy outside ASCII and the Russian letters.
std::string Win1251ToCp866(std::string_view bytes);
std::string Cp866ToWin1251(std::string_view bytes);

/// Lenient: continuation bytes are not validated, and a sequence cut short by the end of the input
/// is dropped.
QString Utf8ToWide(std::string_view bytes);
/// Strict: empty when the bytes are not valid UTF-8.
std::optional<QString> ValidUtf8ToWide(std::string_view bytes);

} // namespace ks
