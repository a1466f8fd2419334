#pragma once

#include <QStringView>

#include <cstdint>

class QFont;

namespace ks {

inline constexpr uint8_t FONT_BOLD = 1;
inline constexpr uint8_t FONT_ITALIC = 2;
inline constexpr uint8_t FONT_UNDERLINE = 4;
inline constexpr uint8_t FONT_STRIKEOUT = 8;

namespace platform {

/// A negative height is the size of the characters in pixels, a positive one the height of a
/// whole line, 0 the default. A face that the host lacks gives Liberation Sans.
/// Fonts are remembered, so asking again is cheap. Needs the QApplication; UI thread only.
[[nodiscard]] QFont MakeFont(QStringView face, int height, uint8_t flags = 0);

} // namespace platform
} // namespace ks
