#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ks::builder {

/// A number, or an enumerator that names one.
template <typename T>
concept Numeric = std::integral<T> || std::is_enum_v<T>;

/// One 32-bit word of a section: a number, or a UTF-8 text that is stored as a string reference.
struct Word {
    template <Numeric Number>
    Word(Number number) : value(static_cast<uint32_t>(number)) {}
    Word(std::string text) : value(std::move(text)) {}
    Word(const char* text) : value(std::string(text)) {}

    std::variant<uint32_t, std::string> value;
};

using Words = std::vector<Word>;

inline void Append(Words& words, const Words& more) {
    words.insert(words.end(), more.begin(), more.end());
}

/// The numbers as a section stores them.
[[nodiscard]] std::string LittleEndian(const std::vector<uint32_t>& numbers);

/// A colour as the file stores it, from the usual 0xRRGGBB.
[[nodiscard]] constexpr uint32_t Color(uint32_t rgb) {
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

/// Names one of the terminal's own colours, e.g. 5 for a window and 15 for a button's face.
[[nodiscard]] constexpr uint32_t SystemColor(uint32_t index) {
    return 0xFF000000 | index;
}

/// As a background: what lies behind shows through.
inline constexpr uint32_t kNoColor = 0x1FFFFFFF;

/// A font with its text colour: Font{.height = -16, .bold = true}.
struct Font {
    std::string face = "Tahoma";
    /// Negative: of the characters, in pixels; positive: of a whole line.
    int height = -13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint32_t color = 0;

    [[nodiscard]] Words ToWords() const {
        return {face, height, bold | italic << 1 | underline << 2 | strikeOut << 3, color};
    }
};

} // namespace ks::builder
