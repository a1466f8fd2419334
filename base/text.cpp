#include "base/text.h"

#include <algorithm>

namespace ks {
namespace {

char UpperLatin(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

template <typename Text, typename Mapping>
Text MapCharacters(Text text, Mapping mapping) {
    std::transform(text.begin(), text.end(), text.begin(), mapping);
    return text;
}

QStringView WithoutLeading(QStringView text, QStringView set) {
    while (!text.isEmpty() && set.contains(text.front()))
        text = text.sliced(1);
    return text;
}

QStringView WithoutTrailing(QStringView text, QStringView set) {
    while (!text.isEmpty() && set.contains(text.back()))
        text.chop(1);
    return text;
}

bool IsLineBreak(QChar character) {
    return character == u'\r' || character == u'\n';
}

} // namespace

std::string_view TrimLeftA(std::string_view text, std::string_view set) {
    return text.substr(std::min(text.find_first_not_of(set), text.size()));
}

std::string_view TrimRightA(std::string_view text, std::string_view set) {
    const size_t last = text.find_last_not_of(set);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view TrimA(std::string_view text, std::string_view set) {
    return TrimLeftA(TrimRightA(text, set), set);
}

std::string ToUpperA(std::string_view text) {
    return MapCharacters(std::string(text), UpperLatin);
}

bool EqualsNoCaseA(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right, {}, UpperLatin, UpperLatin);
}

bool ConsistsOfChars(std::string_view text, std::string_view set) {
    return text.find_first_not_of(set) == std::string_view::npos;
}

std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::vector<std::string_view> SplitFieldsA(std::string_view line, char separator, size_t maxCount) {
    std::vector<std::string_view> fields;
    size_t position = 0;
    while (fields.size() < maxCount) {
        const auto field = NextTokenA(line, separator, position);
        if (!field)
            break;
        fields.push_back(*field);
    }
    return fields;
}

std::optional<std::string_view> NextTokenA(std::string_view text, char separator,
                                           size_t& position) {
    if (position >= text.size())
        return std::nullopt;
    const size_t end = std::min(text.find(separator, position), text.size());
    const std::string_view token = text.substr(position, end - position);
    position = std::min(end + 1, text.size());
    return token;
}

std::optional<int> HexDigitValue(char16_t digit) {
    if (digit >= u'0' && digit <= u'9')
        return digit - u'0';
    if (digit >= u'A' && digit <= u'F')
        return digit - u'A' + 10;
    if (digit >= u'a' && digit <= u'f')
        return digit - u'a' + 10;
    return std::nullopt;
}

uint8_t HexPairToByte(char high, char low) {
    return static_cast<uint8_t>(HexDigitValue(high).value_or(0) << 4 |
                                HexDigitValue(low).value_or(0));
}

QString TrimLeftW(QStringView text, QStringView set) {
    return WithoutLeading(text, set).toString();
}

QString TrimRightW(QStringView text, QStringView set) {
    return WithoutTrailing(text, set).toString();
}

QString TrimW(QStringView text, QStringView set) {
    return TrimLeftW(WithoutTrailing(text, set), set);
}

QString ToUpperW(QStringView text) {
    return MapCharacters(text.toString(), [](QChar unit) { return unit.toUpper(); });
}

QString ToLowerW(QStringView text) {
    return MapCharacters(text.toString(), [](QChar unit) { return unit.toLower(); });
}

QString SubstringW(QStringView text, qsizetype start, qsizetype end) {
    start = std::max<qsizetype>(start, 0);
    end = std::min(end, text.size() - 1);
    return end < start ? QString() : text.sliced(start, end - start + 1).toString();
}

QStringList SplitLinesW(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i]))
            continue;
        lines += text.sliced(start, i - start).toString();
        if (i + 1 < text.size() && IsLineBreak(text[i + 1]) && text[i + 1] != text[i])
            ++i;
        start = i + 1;
    }
    lines += text.sliced(start).toString();
    return lines;
}

QString CenterPadW(QStringView text, QChar fill, qsizetype width) {
    const qsizetype before = std::max<qsizetype>(width - text.size(), 0) / 2;
    return QString(before, fill).append(text).leftJustified(width, fill);
}

std::optional<QString> NextTokenW(QStringView text, QStringView separator, qsizetype& position) {
    if (position >= text.size())
        return std::nullopt;
    const QStringView rest = text.sliced(std::max<qsizetype>(position, 0));
    const qsizetype length = separator.isEmpty() ? -1 : rest.indexOf(separator);
    if (length < 0) {
        position = text.size();
        return rest.toString();
    }
    position = text.size() - rest.size() + length + separator.size();
    return rest.first(length).toString();
}

} // namespace ks
