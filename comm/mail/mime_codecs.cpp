#include "comm/mail/mime_codecs.h"

#include "base/base64.h"
#include "base/code_pages.h"
#include "base/text.h"
#include "comm/net/form_encoding.h"
#include "platform/literals.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ks {
namespace {

constexpr size_t kLongestLine = 76;
constexpr size_t kEscapeLength = 3;
constexpr QStringView kWordStart = u"=?";
constexpr QStringView kWordEnd = u"?=";

/// Without a "#" no text can spell the boundary between the parts.
bool IsSafeCharacter(char character) {
    return character > ' ' && character <= '~' && character != '=' && character != '#';
}

bool IsUpperHexDigit(char character) {
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'F');
}

/// The text up to `end`, which is taken from `rest` along with it.
std::optional<QStringView> TakeUpTo(QStringView& rest, QStringView end) {
    const qsizetype length = rest.indexOf(end);
    if (length < 0)
        return std::nullopt;
    const QStringView taken = rest.first(length);
    rest = rest.mid(length + end.size());
    return taken;
}

/// Blanks, tabs and line ends, or nothing.
bool IsLinearWhiteSpace(QStringView text) {
    return std::ranges::all_of(text, [](QChar character) {
        return character == u' ' || character == u'\t' || character == u'\r' || character == u'\n';
    });
}

/// US-ASCII and its aliases in the registry of charsets, and the name that many programs use.
constexpr QStringView kAsciiNames[] = {
    u"us-ascii", u"ascii",  u"ansi_x3.4-1968", u"ansi_x3.4-1986", u"iso_646.irv:1991", u"iso646-us",
    u"us",       u"ibm367", u"cp367",          u"csascii",        u"iso-ir-6",
};

/// Adjacent words in one charset are joined.
QString CharsetKey(QStringView name) {
    if (const std::optional<MailCharset> known = FindMailCharset(name))
        return *known == MailCharset::Utf8 ? u"utf-8"_s : u"windows-1251"_s;
    return ToLowerW(name);
}

struct EncodedWord {
    QString charset;
    CMailTextDecoder decoder;
    std::string bytes;
};

/// `rest` starts after the word's "=?" and is moved past its end.
std::optional<EncodedWord> TakeEncodedWord(QStringView& rest) {
    const auto charset = TakeUpTo(rest, u"?");
    const auto encoding = TakeUpTo(rest, u"?");
    const auto text = TakeUpTo(rest, kWordEnd);
    if (!charset || !encoding || !text)
        return std::nullopt;
    const QString letter = ToLowerW(*encoding);
    if (letter != u"b" && letter != u"q")
        return std::nullopt;
    std::optional<CMailTextDecoder> decoder =
        CMailTextDecoder::Find(*charset, CMailTextDecoder::Input::Whole);
    if (!decoder)
        return std::nullopt;

    if (letter == u"b")
        return EncodedWord{CharsetKey(*charset), std::move(*decoder),
                           Base64Decode(WideToAnsi(*text))};
    // In a header an "_" stands for a blank, which the word may not hold itself.
    std::string quoted = WideToAnsi(*text);
    std::ranges::replace(quoted, '_', ' ');
    return EncodedWord{CharsetKey(*charset), std::move(*decoder), QuotedPrintableDecode(quoted)};
}

} // namespace

std::string Base64EncodeLines(std::string_view bytes, bool isLast) {
    std::string lines;
    lines.reserve(static_cast<size_t>(Base64EncodedSize(std::ssize(bytes))));
    for (; bytes.size() >= kBytesPerBase64Line; bytes.remove_prefix(kBytesPerBase64Line))
        lines.append(Base64Encode(bytes.substr(0, kBytesPerBase64Line))).append(kLineEnd);
    if (isLast)
        lines.append(Base64Encode(bytes)).append(kLineEnd);
    return lines;
}

std::string QuotedPrintableEncode(std::string_view bytes) {
    std::string text;
    size_t lineStart = 0;
    while (!bytes.empty()) {
        if (bytes.starts_with(kLineEnd)) {
            bytes.remove_prefix(kLineEnd.size());
            lineStart = text.append(kLineEnd).size();
            continue;
        }
        const char byte = bytes.front();
        bytes.remove_prefix(1);
        // Servers may strip a blank at the end of a line.
        const bool endsLine = bytes.empty() || bytes.starts_with(kLineEnd);
        const bool literal = byte == ' ' ? !endsLine : IsSafeCharacter(byte);

        if (text.size() - lineStart + (literal ? 1 : kEscapeLength) >= kLongestLine)
            lineStart = text.append("=").append(kLineEnd).size();
        if (literal)
            text += byte;
        else
            AppendHexEscape(text, '=', byte);
    }
    return text;
}

std::string QuotedPrintableDecode(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            bytes += text[i];
        } else if (text.size() - i < kEscapeLength) {
            break;
        } else if (IsUpperHexDigit(text[i + 1])) {
            bytes += static_cast<char>(HexPairToByte(text[i + 1], text[i + 2]));
            i += 2;
        } else if (text.substr(i + 1).starts_with(kLineEnd)) {
            i += kLineEnd.size();
        } else {
            bytes += text[++i];
        }
    }
    return bytes;
}

std::string EncodeWord(QStringView text) {
    return "=?windows-1251?B?" + Base64Encode(WideToAnsi(text)) + "?=";
}

std::optional<MailCharset> FindMailCharset(QStringView name) {
    const QString lower = ToLowerW(name);
    if (lower == u"windows-1251" || lower == u"windows1251")
        return MailCharset::Windows1251;
    if (lower == u"utf-8" || lower == u"utf8")
        return MailCharset::Utf8;
    return std::nullopt;
}

std::optional<CMailTextDecoder> CMailTextDecoder::Find(QStringView charset, Input input) {
    // Eight-bit bytes in a text labelled ASCII, by any of its registered names, are read as they
    // always were.
    if (std::ranges::any_of(kAsciiNames, [&](QStringView ascii) {
            return charset.compare(ascii, Qt::CaseInsensitive) == 0;
        }))
        return CMailTextDecoder(MailCharset::Windows1251, input);
    if (const std::optional<MailCharset> known = FindMailCharset(charset)) {
        if (*known == MailCharset::Utf8 && input == Input::Pieces)
            return CMailTextDecoder(QStringDecoder(QStringDecoder::Utf8), input);
        return CMailTextDecoder(*known, input);
    }
    if (std::optional<CCharsetDecoder> system = CCharsetDecoder::Open(charset))
        return CMailTextDecoder(std::move(*system), input);
    return std::nullopt;
}

QString CMailTextDecoder::Decode(std::string_view bytes) {
    if (const auto* own = std::get_if<MailCharset>(&m_decoder)) {
        return *own == MailCharset::Utf8 ? QString::fromUtf8(bytes.data(), std::ssize(bytes))
                                         : AnsiToWide(bytes);
    }
    if (auto* utf8 = std::get_if<QStringDecoder>(&m_decoder))
        return utf8->decode(QByteArrayView(bytes.data(), std::ssize(bytes)));
    auto& system = std::get<CCharsetDecoder>(m_decoder);
    QString text = system.Decode(bytes);
    return m_input == Input::Whole ? text + system.Finish() : text;
}

QString DecodeEncodedWords(QStringView value) {
    QString decoded;
    // The bytes of adjacent words in one charset are converted together.
    std::optional<EncodedWord> joined;
    const auto convertJoined = [&] {
        if (joined)
            decoded += joined->decoder.Decode(joined->bytes);
        joined.reset();
    };
    for (QStringView rest = value; const auto plain = TakeUpTo(rest, kWordStart); value = rest) {
        std::optional<EncodedWord> word = TakeEncodedWord(rest);
        if (!word)
            break;
        if (!joined || !IsLinearWhiteSpace(*plain)) {
            convertJoined();
            decoded += *plain;
        } else if (joined->charset != word->charset) {
            convertJoined();
        }
        if (joined)
            joined->bytes += word->bytes;
        else
            joined = std::move(word);
    }
    convertJoined();
    return decoded.append(value);
}

} // namespace ks
