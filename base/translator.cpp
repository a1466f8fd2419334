#include "base/translator.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/code_pages.h"
#include "base/text.h"

#include <QStringList>

#include <algorithm>

namespace ks {
namespace {

// The catalogue.

constexpr QStringView kSourceKeyword = u"msgid ";
constexpr QStringView kTranslationKeyword = u"msgstr";
constexpr QStringView kEscapeLetters = u"\"\\abfnrtv";
constexpr QStringView kEscapedCharacters = u"\"\\\a\b\f\n\r\t\v";

// Translators write a visible stand-in for this control character.
constexpr char16_t kStringTerminator = 0x009C;
constexpr char16_t kStringTerminatorStandIn = 0x2762;

QStringList CatalogueLines(std::string_view catalogue) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (catalogue.starts_with(kByteOrderMark))
        catalogue.remove_prefix(kByteOrderMark.size());
    QStringList lines;
    for (const std::string_view line : SplitFieldsA(catalogue, '\n'))
        lines += TrimW(Utf8ToWide(line)).replace(u'\t', u' ');
    return lines;
}

bool StartsWithDigit(QStringView text, int base) {
    return !text.isEmpty() && HexDigitValue(text.front().unicode()).value_or(base) < base;
}

QChar TakeCharacterCode(QStringView& text, int base) {
    char16_t code = 0;
    for (; StartsWithDigit(text, base); text = text.sliced(1))
        code = static_cast<char16_t>(code * base + *HexDigitValue(text.front().unicode()));
    return code;
}

/// Decodes what follows a backslash. An unknown escape stands for the backslash itself.
QChar TakeEscape(QStringView& text) {
    if (StartsWithDigit(text, 8))
        return TakeCharacterCode(text, 8);
    if (text.startsWith(u'x') && StartsWithDigit(text.sliced(1), 16)) {
        text = text.sliced(1);
        return TakeCharacterCode(text, 16);
    }
    const qsizetype index = text.isEmpty() ? -1 : kEscapeLetters.indexOf(text.front());
    if (index < 0)
        return u'\\';
    text = text.sliced(1);
    return kEscapedCharacters[index];
}

/// Decodes what follows an opening quote; empty when the line ends before the closing one.
std::optional<QString> DecodeQuoted(QStringView text) {
    QString decoded;
    while (!text.isEmpty()) {
        const QChar character = text.front();
        text = text.sliced(1);
        if (character != u'"')
            decoded += character == u'\\' ? TakeEscape(text) : character;
        else if (text.startsWith(u'"'))
            text = text.sliced(1);
        else
            return decoded;
    }
    return std::nullopt;
}

/// The string that starts at a column of a line and goes on in the quoted lines below it. `index`
/// is left at the last line that was used.
QString ParseQuotedText(const QStringList& lines, qsizetype& index, qsizetype column) {
    QStringView rest = QStringView(lines[index]).mid(column);
    QString text;
    while (rest.startsWith(u'"')) {
        const auto part = DecodeQuoted(rest.sliced(1));
        if (!part)
            return {};
        text += *part;
        if (index + 1 == lines.size() || !lines[index + 1].startsWith(u'"'))
            break;
        rest = lines[++index];
    }
    return text;
}

bool IsTranslationLine(const QStringList& lines, qsizetype index) {
    return index < lines.size() &&
           lines[index].startsWith(kTranslationKeyword, Qt::CaseInsensitive);
}

QString ParseTranslation(const QStringList& lines, qsizetype& index) {
    QString translation;
    for (;; ++index) {
        translation += ParseQuotedText(lines, index, lines[index].indexOf(u' ') + 1);
        if (!IsTranslationLine(lines, index + 1))
            return translation.replace(kStringTerminatorStandIn, kStringTerminator);
    }
}

// The cache. A number that does not fit is written as all ones, followed by its next wider form.

constexpr uint8_t kWider8 = 0xFF;
constexpr uint16_t kWider16 = 0xFFFF;
constexpr uint16_t kWideTextMark = 0xFFFE;
constexpr uint32_t kBucketCount = 17;

uint32_t ReadCount(CByteReader& reader) {
    const auto count = reader.Read<uint16_t>();
    return count == kWider16 ? reader.Read<uint32_t>() : count;
}

void WriteCount(CByteWriter& writer, size_t count, uint16_t firstWide) {
    if (count < firstWide)
        writer.Write<uint16_t>(count);
    else
        writer.Write<uint16_t>(kWider16).Write<uint32_t>(count);
}

QString ReadText(CByteReader& reader) {
    if (reader.Read<uint8_t>() != kWider8 || reader.Read<uint16_t>() != kWideTextMark)
        reader.Fail();
    const auto length = reader.Read<uint8_t>();
    return reader.ReadUtf16(length == kWider8 ? ReadCount(reader) : length);
}

void WriteText(CByteWriter& writer, const QString& text) {
    writer.Write<uint8_t>(kWider8).Write<uint16_t>(kWideTextMark);
    if (text.size() < kWider8)
        writer.Write<uint8_t>(text.size());
    else
        WriteCount(writer.Write<uint8_t>(kWider8), text.size(), kWideTextMark);
    writer.WriteUtf16(text);
}

} // namespace

uint32_t CTranslator::HashText(QStringView text) {
    // The ELF hash over the UTF-16LE bytes.
    uint32_t hash = 0;
    for (const QChar unit : text) {
        for (const uint8_t byte : {unit.cell(), unit.row()}) {
            hash = (hash << 4) + byte;
            const uint32_t top = hash & 0xF0000000;
            hash = (hash ^ top >> 24) & ~top;
        }
    }
    return hash == 0 ? 1 : hash;
}

CTranslator CTranslator::ParseCatalogue(std::string_view catalogue) {
    const QStringList lines = CatalogueLines(catalogue);
    CTranslator translator;
    QString source;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (lines[index].startsWith(kSourceKeyword, Qt::CaseInsensitive)) {
            source = ParseQuotedText(lines, index, kSourceKeyword.size());
        } else if (IsTranslationLine(lines, index)) {
            const QString translation = ParseTranslation(lines, index);
            if (!source.isEmpty() && !translation.isEmpty())
                translator.Set(HashText(source), translation);
        }
    }
    return translator;
}

std::string CTranslator::CacheHeader(std::string_view catalogue) {
    constexpr std::string_view kPrefix = "\"Project-Id-Version: ";
    size_t position = 0;
    while (auto line = NextTokenA(catalogue, '\n', position)) {
        if (!line->starts_with(kPrefix))
            continue;
        std::string value(TrimRightA(line->substr(kPrefix.size()), "\r"));
        if (catalogue[position - 1] == '\n')
            value += '\n';
        return std::string(TrimA(value)) + '\0';
    }
    return {'\0'};
}

std::optional<CTranslator> CTranslator::ParseCache(std::string_view cache,
                                                   std::string_view header) {
    CByteReader reader(cache);
    if (reader.ReadBytes(header.size()) != header)
        return std::nullopt;
    CTranslator translator;
    for (uint32_t left = ReadCount(reader); left > 0 && reader.Ok(); --left) {
        const auto key = reader.Read<uint32_t>();
        translator.Set(key, ReadText(reader));
    }
    if (!reader.Ok() || !reader.AtEnd())
        return std::nullopt;
    return translator;
}

std::string CTranslator::Serialize(std::string_view header) const {
    // The file's order is that of a chained hash table: by bucket, the newest entry first.
    std::vector<uint32_t> keys(m_keysOldestFirst.rbegin(), m_keysOldestFirst.rend());
    std::stable_sort(keys.begin(), keys.end(), [](uint32_t left, uint32_t right) {
        return (left >> 4) % kBucketCount < (right >> 4) % kBucketCount;
    });

    CByteWriter writer;
    WriteCount(writer.WriteBytes(header), keys.size(), kWider16);
    for (const uint32_t key : keys)
        WriteText(writer.Write<uint32_t>(key), m_translations.at(key));
    return writer.Take();
}

QString CTranslator::Lookup(QStringView text) const {
    if (!m_translations.empty() && !text.isEmpty()) {
        if (const auto found = m_translations.find(HashText(text)); found != m_translations.end())
            return found->second;
    }
    return text.toString();
}

void CTranslator::Set(uint32_t key, const QString& translation) {
    if (m_translations.insert_or_assign(key, translation).second)
        m_keysOldestFirst.push_back(key);
}

} // namespace ks
