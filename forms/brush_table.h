#pragma once

#include "platform/ui/colors.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ks {

enum class BrushKind : uint32_t {
    SystemBrush = 0, ///< The value is a system colour's index.
    SystemColor = 1, ///< Likewise, for text.
    Color = 2,       ///< The value is the colour, for text.
    StockBrush = 3,  ///< 0 white, 1 light grey, 2 grey, 3 dark grey, 4 black.
    None = 4,
};

/// The device adapter writes these in place, so the layout is fixed.
struct BrushEntry {
    BrushKind kind = BrushKind::None;
    uint32_t value = 0;
};

/// The colours that a device wants for the program's own screens. Every entry starts as none;
/// the adapter may fill the table once, at start-up.
using BrushTable = std::array<BrushEntry, 128>;
[[nodiscard]] BrushTable& GetBrushTable();

/// Entry 0 for an index outside the table.
[[nodiscard]] const BrushEntry& GetBrushEntry(int index);
/// The fill that an entry of a brush kind gives.
[[nodiscard]] std::optional<ColorRef> CreateBrushFromTable(int index);
/// The colour that an entry of a text kind gives.
[[nodiscard]] std::optional<ColorRef> TextColorFromTable(int index);

/// Of forms and built-in screens: entry 0, or else the system's.
[[nodiscard]] ColorRef CaptionBandColor();

} // namespace ks
