#include "comm/mail/mime_parameters.h"

#include "base/byte_reader.h"
#include "base/code_pages.h"
#include "base/text.h"
#include "comm/mail/mime_codecs.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks {
namespace {

/// No name needs more than a thousand pieces.
constexpr qsizetype kMostPieceDigits = 3;

struct Parameter {
    QString attribute;
    /// Without its quotes and backslashes.
    QString value;
    bool isQuoted = false;
};

struct Piece {
    /// Percent escapes, and in the first piece the charset and the language.
    bool isExtended = false;
    QString text;
};

/// Without its quotes and backslashes.
QString Unquoted(QStringView value) {
    if (!value.startsWith(u'"'))
        return value.toString();
    QString text;
    for (qsizetype i = 1; i < value.size() && value[i] != u'"'; ++i) {
        if (value[i] == u'\\' && i + 1 < value.size())
            ++i;
        text += value[i];
    }
    return text;
}

/// The "attribute=value" pairs of a header value, which is cut at every ";" outside quotes.
std::vector<Parameter> SplitParameters(QStringView value) {
    std::vector<Parameter> parameters;
    const auto add = [&](QStringView piece) {
        if (const qsizetype equals = piece.indexOf(u'='); equals >= 0) {
            const QString value = TrimW(piece.mid(equals + 1));
            parameters.push_back(
                {TrimW(piece.first(equals)), Unquoted(value), value.startsWith(u'"')});
        }
    };
    bool isQuoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && isQuoted) {
            ++i;
        } else if (value[i] == u'"') {
            isQuoted = !isQuoted;
        } else if (value[i] == u';' && !isQuoted) {
            add(value.sliced(start, i - start));
            start = i + 1;
        }
    }
    add(value.sliced(start));
    return parameters;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string bytes;
    for (CByteReader reader(text); !reader.AtEnd();) {
        const char character = reader.Read<char>();
        if (character != '%') {
            bytes += character;
            continue;
        }
        const std::string_view digits = reader.ReadBytes(2);
        if (!reader.Ok())
            return std::nullopt;
        const std::optional<int> high = HexDigitValue(digits[0]);
        const std::optional<int> low = HexDigitValue(digits[1]);
        if (!high || !low)
            return std::nullopt;
        bytes += static_cast<char>(*high << 4 | *low);
    }
    return bytes;
}

/// Takes "charset'language'" from the start of the first piece and gives the charset.
std::optional<std::string> TakeCharset(std::string_view& escaped) {
    const size_t charsetEnd = escaped.find('\'');
    const size_t languageEnd =
        charsetEnd == std::string_view::npos ? charsetEnd : escaped.find('\'', charsetEnd + 1);
    if (languageEnd == std::string_view::npos)
        return std::nullopt;
    std::string name(escaped.substr(0, charsetEnd));
    escaped.remove_prefix(languageEnd + 1);
    return name;
}

std::optional<QString> DecodeName(std::string_view charset, std::string_view bytes) {
    const QString name = AnsiToWide(charset);
    if (name.isEmpty())
        return AnsiToWide(bytes);
    if (FindMailCharset(name) == MailCharset::Utf8)
        return ValidUtf8ToWide(bytes);
    std::optional<CMailTextDecoder> decoder =
        CMailTextDecoder::Find(name, CMailTextDecoder::Input::Whole);
    if (!decoder)
        return std::nullopt;
    // A byte that the charset lacks leaves the name unreadable, so that a plain one beside it
    // serves in its place.
    QString text = decoder->Decode(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

std::optional<QString> DecodePieces(const std::vector<Piece>& pieces) {
    std::string charset;
    std::string bytes;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The header's bytes, as they came.
        const std::string text = WideToAnsi(pieces[i].text);
        if (!pieces[i].isExtended) {
            bytes += text;
            continue;
        }
        std::string_view escaped = text;
        if (i == 0) {
            std::optional<std::string> named = TakeCharset(escaped);
            if (!named)
                return std::nullopt;
            charset = *std::move(named);
        }
        const std::optional<std::string> decoded = PercentDecode(escaped);
        if (!decoded)
            return std::nullopt;
        bytes += *decoded;
    }
    return DecodeName(charset, bytes);
}

} // namespace

std::optional<QString> FindPlainParameter(QStringView value, QStringView parameter) {
    for (Parameter& each : SplitParameters(value)) {
        if (each.attribute.compare(parameter, Qt::CaseInsensitive) != 0)
            continue;
        return each.isQuoted ? std::move(each.value) : TrimW(TrimW(each.value, u"\""));
    }
    // A parameter whose ";" the sender left out has always been found too.
    const QString key = parameter.toString() + u'=';
    const qsizetype start = value.indexOf(key, 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const QStringView rest = value.mid(start + key.size());
    return TrimW(TrimW(TrimW(rest.left(rest.indexOf(u';'))), u"\""));
}

std::optional<QString> FindExtendedParameter(QStringView value, QStringView parameter) {
    std::optional<Piece> whole;
    std::map<int, Piece> numbered;
    for (Parameter& each : SplitParameters(value)) {
        const QStringView attribute = each.attribute;
        if (attribute.size() <= parameter.size() ||
            !attribute.startsWith(parameter, Qt::CaseInsensitive) ||
            attribute[parameter.size()] != u'*')
            continue;
        QStringView number = attribute.mid(parameter.size() + 1);
        if (number.isEmpty()) {
            if (!whole)
                whole = Piece{true, std::move(each.value)};
            continue;
        }
        const bool isExtended = number.endsWith(u'*');
        if (isExtended)
            number.chop(1);
        if (number.isEmpty() || !std::ranges::all_of(number, [](QChar digit) {
                return digit >= u'0' && digit <= u'9';
            }))
            continue;
        if (number.size() > kMostPieceDigits ||
            !numbered.try_emplace(number.toInt(), Piece{isExtended, std::move(each.value)}).second)
            return std::nullopt;
    }
    if (whole)
        return DecodePieces({*whole});
    // Distinct numbers from 0 leave no gap when the last is one short of their count.
    if (numbered.empty() || numbered.rbegin()->first != std::ssize(numbered) - 1)
        return std::nullopt;
    std::vector<Piece> pieces;
    pieces.reserve(numbered.size());
    for (auto& [number, piece] : numbered)
        pieces.push_back(std::move(piece));
    return DecodePieces(pieces);
}

} // namespace ks
