#include "tools/builder/string_table.h"

#include "tools/builder/tags.h"

#include <bit>
#include <stdexcept>
#include <string_view>

namespace ks::builder {
namespace {

/// Windows-1251 from byte 0x80 up.
constexpr std::u32string_view kUpperHalf =
    U"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\uFFFD™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
    U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
static_assert(kUpperHalf.size() == 0x80);

std::string Utf8ToWin1251(const std::string& text) {
    std::string bytes;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        const int length = std::countl_one(lead);
        if (length == 0) {
            bytes += static_cast<char>(lead);
            continue;
        }
        char32_t character = lead & (0x7F >> length);
        for (int i = 1; i < length && at < text.size(); ++i)
            character = character << 6 | (text[at++] & 0x3F);
        const size_t position = kUpperHalf.find(character);
        if (position == std::u32string_view::npos)
            throw std::invalid_argument("Windows-1251 cannot hold \"" + text + '"');
        bytes += static_cast<char>(0x80 + position);
    }
    return bytes;
}

} // namespace

std::string CStringTable::Encode(const Words& words) {
    std::vector<uint32_t> numbers;
    for (const Word& word : words) {
        const auto* text = std::get_if<std::string>(&word.value);
        numbers.push_back(text ? Reference(*text) : std::get<uint32_t>(word.value));
    }
    return LittleEndian(numbers);
}

uint32_t CStringTable::Reference(const std::string& text) {
    // A column begins with a reference, and this one would read as the end of the columns.
    if (m_bytes.size() == tags::END)
        m_bytes += '\0';
    const auto [entry, isNew] = m_offsets.try_emplace(text, static_cast<uint32_t>(m_bytes.size()));
    if (isNew)
        m_bytes += Utf8ToWin1251(text) + '\0';
    return entry->second;
}

} // namespace ks::builder
