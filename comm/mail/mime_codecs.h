#pragma once

#include "base/charset_decoder.h"

#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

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

/// The character sets that the program reads by itself.
enum class MailCharset { Windows1251, Utf8 };

/// "windows-1251", "windows1251", "utf-8" or "utf8", whatever the case; empty for any other name.
[[nodiscard]] std::optional<MailCharset> FindMailCharset(QStringView name);

/// Reads received text in the charset that it names: Windows-1251 and UTF-8 as the program always
/// has, any other through the system's converter. Invalid bytes become U+FFFD.
class CMailTextDecoder {
public:
    enum class Input {
        /// Each call is given a whole text.
        Whole,
        /// A character may be cut between two calls.
        Pieces,
    };

    /// Empty for a charset that neither the program nor the system knows.
    [[nodiscard]] static std::optional<CMailTextDecoder> Find(QStringView charset, Input input);
    /// Windows-1251, for text that names no charset that can be read.
    CMailTextDecoder() = default;

    [[nodiscard]] QString Decode(std::string_view bytes);

private:
    /// A MailCharset reads every text by itself.
    using Decoder = std::variant<MailCharset, QStringDecoder, CCharsetDecoder>;

    CMailTextDecoder(Decoder decoder, Input input)
        : m_decoder(std::move(decoder)), m_input(input) {}

    Decoder m_decoder = MailCharset::Windows1251;
    Input m_input = Input::Whole;
};

/// Decodes the words of a header value, B and Q alike, in every charset that CMailTextDecoder
/// reads, up to the first word of another kind, which stays as it is along with the rest. The
/// blanks between two decoded words are dropped, so that a text may be cut into several words
/// anywhere, even inside a character.
[[nodiscard]] QString DecodeEncodedWords(QStringView value);

} // namespace ks
