#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

inline constexpr std::string_view kLineEnd = "\r\n";

/// The bytes that make one line of 76 base64 characters.
inline constexpr size_t kBytesPerBase64Line = 57;

/// Ends every full line with CR LF. Blocks that are not the last must be whole lines; the last one
/// is padded and followed by one more CR LF.
[[nodiscard]] std::string Base64EncodeLines(std::string_view bytes, bool isLast);

/// An upper bound for the lines of that many bytes.
[[nodiscard]] constexpr int64_t Base64EncodedSize(int64_t byteCount) {
    const int64_t groups = (byteCount + 2) / 3;
    return 4 * groups + 8 * groups / 76 + 3;
}

/// CR LF stays a line end; longer lines are folded at 76 characters.
[[nodiscard]] std::string QuotedPrintableEncode(std::string_view bytes);

/// An "=" that starts neither an escape nor a soft line break is dropped; among the last two
/// characters it ends the text.
[[nodiscard]] std::string QuotedPrintableDecode(std::string_view text);

/// "=?windows-1251?B?...?=", for plain ASCII too.
[[nodiscard]] std::string EncodeWord(QStringView text);

/// The character sets in which received names and texts are read.
enum class MailCharset { Windows1251, Utf8 };

/// "windows-1251", "windows1251", "utf-8" or "utf8", whatever the case; empty for any other name.
[[nodiscard]] std::optional<MailCharset> FindMailCharset(QStringView name);

/// Invalid UTF-8 becomes U+FFFD.
[[nodiscard]] QString CharsetToWide(MailCharset charset, std::string_view bytes);

/// Decodes the UTF-8 and Windows-1251 words of a header value, B and Q alike, up to the first word
/// of another kind, which stays as it is along with the rest. The blanks between two decoded words
/// are dropped, so that a text may be cut into several words anywhere, even inside a character.
[[nodiscard]] QString DecodeEncodedWords(QStringView value);

} // namespace ks
