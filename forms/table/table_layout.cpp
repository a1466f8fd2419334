#include "forms/table/table_layout.h"

#include "platform/ui/drawing.h"

#include <cstdlib>
#include <iterator>

namespace ks {
namespace {

std::vector<TableCell> LayOut(const CTableModel& model, QPoint origin, int CTableColumn::*height) {
    std::vector<TableCell> cells;
    const auto& blocks = model.GetBlocks();
    int blockStart = origin.x() - 1;
    for (int b = 0; b < std::ssize(blocks); ++b) {
        int y = origin.y() - 1;
        for (int l = 0; l < std::ssize(blocks[b].lines); ++l) {
            const auto& columns = blocks[b].lines[l].columns;
            int x = blockStart;
            for (int c = 0; c < std::ssize(columns); ++c) {
                const CTableColumn& column = columns[c];
                cells.push_back({QRect(x, y, column.width, column.*height),
                                 &column,
                                 {b, l, c},
                                 c + 1 == std::ssize(columns)});
                x += column.width - 1;
            }
            y += columns.front().*height - 1;
        }
        blockStart += blocks[b].GetSize().width - 1;
    }
    return cells;
}

} // namespace

std::vector<TableCell> LayOutRow(const CTableModel& model, QPoint origin) {
    return LayOut(model, origin, &CTableColumn::bodyHeight);
}

std::vector<TableCell> LayOutHeader(const CTableModel& model, QPoint origin) {
    return LayOut(model, origin, &CTableColumn::headerHeight);
}

std::optional<TableCell> HitTestBorder(const CTableModel& model, QPoint point) {
    constexpr int kReach = 4;
    for (const TableCell& cell : LayOutHeader(model, {})) {
        if (point.y() >= cell.rect.y() && point.y() < platform::EndY(cell.rect) &&
            std::abs(point.x() - platform::EndX(cell.rect)) <= kReach)
            return cell;
    }
    return std::nullopt;
}

} // namespace ks
