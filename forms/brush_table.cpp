#include "forms/brush_table.h"

#include <iterator>

namespace ks {
namespace {

/// White, three greys and black.
constexpr ColorRef kStockBrushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};

ColorRef SystemColorOf(const BrushEntry& entry) {
    // Device software may mark the index as one.
    constexpr uint32_t kIndexFlag = 0x40000000;
    return platform::SystemColor(static_cast<int>(entry.value & ~kIndexFlag));
}

} // namespace

BrushTable& GetBrushTable() {
    static BrushTable table;
    return table;
}

const BrushEntry& GetBrushEntry(int index) {
    const BrushTable& table = GetBrushTable();
    return table[index >= 0 && index < std::ssize(table) ? index : 0];
}

std::optional<ColorRef> CreateBrushFromTable(int index) {
    const BrushEntry& entry = GetBrushEntry(index);
    if (entry.kind == BrushEntry::SystemBrush)
        return SystemColorOf(entry);
    if (entry.kind == BrushEntry::StockObject && entry.value < std::size(kStockBrushes))
        return kStockBrushes[entry.value];
    return std::nullopt;
}

std::optional<ColorRef> TextColorFromTable(int index) {
    const BrushEntry& entry = GetBrushEntry(index);
    if (entry.kind == BrushEntry::SystemColor)
        return SystemColorOf(entry);
    if (entry.kind == BrushEntry::Color)
        return entry.value;
    return std::nullopt;
}

ColorRef CaptionBandColor() {
    return CreateBrushFromTable(0).value_or(platform::SystemColor(COLOR_ACTIVECAPTION));
}

} // namespace ks
