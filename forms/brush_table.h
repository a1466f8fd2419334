#pragma once

#include "adapter/contract.h"
#include "platform/ui/colors.h"

#include <array>
#include <optional>

namespace ks {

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
