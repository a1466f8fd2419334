#pragma once

#include "platform/ui/colors.h"

#include <QString>

#include <cstdint>

class QFont;

namespace ks {

/// The default value is the default font.
struct FontSpec {
    QString face;
    /// As platform::MakeFont takes it.
    int height = 0;
    /// FONT_BOLD and its fellows.
    uint8_t flags = 0;

    bool operator==(const FontSpec&) const = default;
};

struct CTextStyle {
    FontSpec font;
    ColorRef color = 0;

    bool operator==(const CTextStyle&) const = default;
};

/// As a back colour: what lies behind shows through.
inline constexpr ColorRef kTransparentColor = 0x1FFFFFFF;

/// A configuration's colour word. From 0xFF000000 up it names the system colour of its low 24 bits.
[[nodiscard]] ColorRef ResolveColor(uint32_t value);

/// Needs the QApplication.
[[nodiscard]] QFont CreateFontFromSpec(const FontSpec& spec);

} // namespace ks
