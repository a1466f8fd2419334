#include "base/code_pages.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace ks {
namespace {

using ByteTable = std::array<uint8_t, 256>;

constexpr int kFirstSymbol = 0x80;
constexpr int kFirstLetter = 0xC0;
constexpr char16_t kFirstWideLetter = u'А';
constexpr char16_t kLastWideLetter = u'я';

// clang-format off
constexpr char16_t kWin1251Symbols[] = { // 0x80 to 0xBF
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
constexpr uint8_t kWin1251SymbolsInCp866[] = { // 0x80 to 0xBF
    0x5F, 0x5F, 0x27, 0x5F, 0x22, 0x3A, 0xC5, 0xD8, 0x5F, 0x25, 0x5F, 0x3C, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x27, 0x27, 0x22, 0x22, 0x07, 0x2D, 0x2D, 0x5F, 0x54, 0x5F, 0x3E, 0x5F, 0x5F, 0x5F, 0x5F,
    0xFF, 0xF6, 0xF7, 0x5F, 0xFD, 0x5F, 0xB3, 0x15, 0xF0, 0x63, 0xF2, 0x3C, 0xBF, 0x2D, 0x52, 0xF4,
    0xF8, 0x2B, 0x5F, 0x5F, 0x5F, 0xE7, 0x14, 0xFA, 0xF1, 0xFC, 0xF3, 0x3E, 0x5F, 0x5F, 0x5F, 0xF5,
};
constexpr uint8_t kCp866FramesInWin1251[] = { // 0xB0 to 0xDF
    0x2D, 0x2D, 0x2D, 0xA6, 0x2B, 0xA6, 0xA6, 0xAC, 0xAC, 0xA6, 0xA6, 0xAC, 0x2D, 0x2D, 0x2D, 0xAC,
    0x4C, 0x2B, 0x54, 0x2B, 0x2D, 0x2B, 0xA6, 0xA6, 0x4C, 0xE3, 0xA6, 0x54, 0xA6, 0x3D, 0x2B, 0xA6,
    0xA6, 0x54, 0x54, 0x4C, 0x4C, 0x2D, 0xE3, 0x2B, 0x2B, 0x2D, 0x2D, 0x2D, 0x2D, 0xA6, 0xA6, 0x2D,
};
constexpr uint8_t kCp866SymbolsInWin1251[] = { // 0xF0 to 0xFF
    0xA8, 0xB8, 0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2, 0xB0, 0x95, 0xB7, 0x76, 0xB9, 0xA4, 0xA6, 0xA0,
};
// clang-format on

constexpr auto kWin1251ToWide = [] {
    std::array<char16_t, 256> table{};
    std::iota(table.begin(), table.begin() + kFirstSymbol, u'\0');
    std::ranges::copy(kWin1251Symbols, table.begin() + kFirstSymbol);
    std::iota(table.begin() + kFirstLetter, table.end(), kFirstWideLetter);
    return table;
}();

/// The code page's symbols by their low byte, but for the two pairs that share one.
constexpr ByteTable kWin1251ByLowByte = [] {
    ByteTable table{};
    table.fill('?');
    for (int byte = kFirstSymbol; byte < kFirstLetter; ++byte)
        table[kWin1251ToWide[byte] & 0xFF] = static_cast<uint8_t>(byte);
    table[u'€' & 0xFF] = '?'; // and ¬
    table[u'•' & 0xFF] = '?'; // and ™
    return table;
}();

constexpr ByteTable kWin1251ToCp866 = [] {
    ByteTable table{};
    std::iota(table.begin(), table.begin() + 0x80, 0);
    std::ranges::copy(kWin1251SymbolsInCp866, table.begin() + 0x80);
    std::iota(table.begin() + 0xC0, table.begin() + 0xF0, 0x80); // А to п
    std::iota(table.begin() + 0xF0, table.end(), 0xE0);          // р to я
    return table;
}();

constexpr ByteTable kCp866ToWin1251 = [] {
    ByteTable table{};
    std::iota(table.begin(), table.begin() + 0x80, 0);
    table[0x0F] = 0xA4;                                          // ¤
    table[0x14] = 0xB6;                                          // ¶
    table[0x15] = 0xA7;                                          // §
    std::iota(table.begin() + 0x80, table.begin() + 0xB0, 0xC0); // А to п
    std::ranges::copy(kCp866FramesInWin1251, table.begin() + 0xB0);
    std::iota(table.begin() + 0xE0, table.begin() + 0xF0, 0xF0); // р to я
    std::ranges::copy(kCp866SymbolsInWin1251, table.begin() + 0xF0);
    return table;
}();

std::string MapBytes(std::string_view bytes, const ByteTable& table) {
    std::string mapped(bytes);
    for (char& byte : mapped)
        byte = static_cast<char>(table[static_cast<uint8_t>(byte)]);
    return mapped;
}

size_t Utf8SequenceLength(uint8_t lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

char32_t DecodeUtf8Sequence(std::string_view sequence) {
    const auto lead = static_cast<uint8_t>(sequence.front());
    if (sequence.size() == 1)
        return lead < 0x80 ? char32_t{lead} : char32_t{QChar::ReplacementCharacter};
    char32_t code = lead & (0x7F >> sequence.size());
    for (const char byte : sequence.substr(1))
        code = code << 6 | (byte & 0x3F);
    return code <= QChar::LastValidCodePoint ? code : char32_t{QChar::ReplacementCharacter};
}

} // namespace

char16_t Win1251ToWideChar(char byte) {
    return kWin1251ToWide[static_cast<uint8_t>(byte)];
}

char WideCharToWin1251(char16_t character) {
    if (character <= 0xFF)
        return static_cast<char>(character);
    if (character >= kFirstWideLetter && character <= kLastWideLetter)
        return static_cast<char>(character - kFirstWideLetter + kFirstLetter);
    switch (character) {
    case u'€': return '\x88';
    case u'•': return '\x95';
    case u'™': return '\x99';
    default: return static_cast<char>(kWin1251ByLowByte[character & 0xFF]);
    }
}

QString AnsiToWide(std::string_view bytes) {
    QString text(std::ssize(bytes), Qt::Uninitialized);
    std::ranges::transform(bytes, text.data(), Win1251ToWideChar);
    return text;
}

std::string WideToAnsi(QStringView text) {
    std::string bytes(text.size(), '\0');
    std::transform(text.utf16(), text.utf16() + text.size(), bytes.begin(), WideCharToWin1251);
    return bytes;
}

std::string Win1251ToCp866(std::string_view bytes) {
    return MapBytes(bytes, kWin1251ToCp866);
}

std::string Cp866ToWin1251(std::string_view bytes) {
    return MapBytes(bytes, kCp866ToWin1251);
}

QString Utf8ToWide(std::string_view bytes) {
    QString text;
    text.reserve(std::ssize(bytes));
    while (!bytes.empty()) {
        const size_t length = Utf8SequenceLength(bytes.front());
        if (length > bytes.size())
            break;
        text += QStringView(QChar::fromUcs4(DecodeUtf8Sequence(bytes.substr(0, length))));
        bytes.remove_prefix(length);
    }
    return text;
}

std::optional<QString> ValidUtf8ToWide(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), std::ssize(bytes)));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace ks
