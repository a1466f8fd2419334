#include "forms/model/table_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace ks {
namespace {

TableSize SizeOf(const CTableColumn& column) {
    return {column.width, column.bodyHeight, column.headerHeight};
}

TableSize SizeOf(const auto& part) {
    return part.GetSize();
}

TableSize SizeSideBySide(const auto& parts) {
    TableSize total{.width = parts.empty() ? 0 : 1};
    for (const auto& part : parts) {
        const TableSize size = SizeOf(part);
        total.width += size.width - 1;
        total.bodyHeight = std::max(total.bodyHeight, size.bodyHeight);
        total.headerHeight = std::max(total.headerHeight, size.headerHeight);
    }
    return total;
}

/// In single precision: where a share is rounded decides which column gets a pixel.
float Share(int part, int whole, int delta) {
    return static_cast<float>(part) / static_cast<float>(whole) * static_cast<float>(delta);
}

/// A share rounded half up, at least 1 and at most what is still missing.
int BlockShare(int blockWidth, int tableWidth, int total, int missing) {
    const int share = static_cast<int>(std::floor(Share(blockWidth, tableWidth, total) + 0.5));
    return std::min(share == 0 ? 1 : share, missing);
}

/// How much of a negative delta the line can take.
int LimitShrinking(const CTableLine& line, int delta) {
    int possible = 0;
    for (const CTableColumn& column : line.columns) {
        possible += column.AllowedWidthChange(delta);
        if (std::abs(possible) >= std::abs(delta))
            return delta;
    }
    return possible;
}

/// `carry` is what the columns so far could not give; it goes on into the next line.
void ShrinkLine(CTableLine& line, int blockWidth, int delta, int& carry) {
    auto& columns = line.columns;
    int applied = 0;
    const auto isDone = [&] { return std::abs(applied) >= std::abs(delta); };
    for (size_t passes = 1;; ++passes) {
        for (size_t i = 0; i + 1 < columns.size() && !isDone(); ++i) {
            int share = static_cast<int>(Share(columns[i].width, blockWidth, delta)) + carry;
            share = std::max(share == 0 ? -1 : share, delta - applied);
            const int change = columns[i].ChangeWidth(share);
            applied += change;
            carry = share - change;
        }
        if (!isDone())
            applied += columns.back().ChangeWidth(delta - applied);
        if (isDone() || passes == columns.size())
            return;
        carry = delta - applied;
    }
}

/// Gives what the following lines aim at.
int GrowLine(CTableLine& line, int blockWidth, int delta) {
    auto& columns = line.columns;
    int applied = 0;
    // Each step is tested after it is made: even a share of nothing raises a column that is
    // narrower than the least width.
    for (size_t i = columns.size() - 1; i > 0; --i) {
        const int share =
            static_cast<int>(std::ceil(Share(columns[i].width, blockWidth, delta) - 0.5));
        applied += columns[i].ChangeWidth(std::min(share == 0 ? 1 : share, delta - applied));
        if (applied >= delta)
            return delta;
    }
    return applied < delta ? applied + columns.front().ChangeWidth(delta - applied) : delta;
}

bool IsIndexOf(const auto& items, int index) {
    return index >= 0 && index < std::ssize(items);
}

} // namespace

TableSize CTableLine::GetSize() const {
    return SizeSideBySide(columns);
}

void CTableLine::ResizeColumn(int index, int delta) {
    if (index + 1 >= std::ssize(columns))
        return;
    CTableColumn& column = columns[index];
    CTableColumn& neighbour = columns[index + 1];
    const int distance = std::min(std::abs(column.AllowedWidthChange(delta)),
                                  std::abs(neighbour.AllowedWidthChange(-delta)));
    if (delta < 0 || distance == 0)
        neighbour.ChangeWidth(-column.ChangeWidth(-distance));
    else
        column.ChangeWidth(-neighbour.ChangeWidth(-distance));
}

TableSize CTableBlock::GetSize() const {
    TableSize total{.bodyHeight = 1, .headerHeight = 1};
    for (const CTableLine& line : lines) {
        const TableSize size = line.GetSize();
        total.width = std::max(total.width, size.width);
        total.bodyHeight += size.bodyHeight - 1;
        total.headerHeight += size.headerHeight - 1;
    }
    return total;
}

int CTableBlock::Resize(int delta) {
    const int width = GetSize().width;
    if (delta == 0 || width == 0)
        return 0;
    if (delta > 0) {
        for (CTableLine& line : lines)
            delta = GrowLine(line, width, delta);
        return delta;
    }
    for (const CTableLine& line : lines)
        delta = LimitShrinking(line, delta);
    int carry = 0;
    for (CTableLine& line : lines)
        ShrinkLine(line, width, delta, carry);
    return delta;
}

void CTableModel::AddColumn(CTableColumn column) {
    if (column.placement < PLACEMENT_NEW_BLOCK || column.placement > PLACEMENT_SAME_LINE)
        return;
    column.NormalizeFormat();
    // The sizes come from a file, and their sums must not overflow.
    for (int* size : {&column.width, &column.bodyHeight, &column.headerHeight})
        *size = std::clamp<int>(*size, 0, INT16_MAX);

    if (column.placement == PLACEMENT_NEW_BLOCK || m_blocks.empty())
        m_blocks.emplace_back();
    auto& lines = m_blocks.back().lines;
    if (column.placement == PLACEMENT_NEW_LINE || lines.empty())
        lines.emplace_back();
    lines.back().columns.push_back(std::move(column));
}

int CTableModel::GetColumnCount() const {
    size_t count = 0;
    for (const CTableBlock& block : m_blocks) {
        for (const CTableLine& line : block.lines)
            count += line.columns.size();
    }
    return static_cast<int>(count);
}

TableSize CTableModel::GetSize() const {
    return SizeSideBySide(m_blocks);
}

void CTableModel::Align() {
    const TableSize tableSize = GetSize();
    for (CTableBlock& block : m_blocks) {
        const TableSize blockSize = block.GetSize();
        for (CTableLine& line : block.lines) {
            TableSize size = line.GetSize();
            if (&line == &block.lines.back()) {
                size.bodyHeight += tableSize.bodyHeight - blockSize.bodyHeight;
                size.headerHeight += tableSize.headerHeight - blockSize.headerHeight;
            }
            line.columns.back().width += blockSize.width - size.width;
            for (CTableColumn& column : line.columns) {
                column.bodyHeight = size.bodyHeight;
                column.headerHeight = size.headerHeight;
            }
        }
    }
}

void CTableModel::ResizeColumn(ColumnAddress address, int delta) {
    if (delta == 0 || GetSize().width == 0 || !IsIndexOf(m_blocks, address.block))
        return;
    CTableBlock& block = m_blocks[address.block];
    if (!IsIndexOf(block.lines, address.line))
        return;
    CTableLine& line = block.lines[address.line];
    if (!IsIndexOf(line.columns, address.column))
        return;

    if (address.column + 1 < std::ssize(line.columns))
        line.ResizeColumn(address.column, delta);
    else if (&block == &m_blocks.back())
        block.Resize(delta);
    else if (delta < 0)
        MoveBlockEdgeLeft(address.block, -delta);
    else
        MoveBlockEdgeRight(address.block, delta);
}

void CTableModel::MoveBlockEdgeLeft(int block, int distance) {
    const int tableWidth = GetSize().width;
    const int freed = std::abs(m_blocks[block].Resize(-distance));
    int given = 0;
    for (size_t i = block + 1; i + 1 < m_blocks.size() && given < freed; ++i) {
        const int width = m_blocks[i].GetSize().width;
        given += m_blocks[i].Resize(BlockShare(width, tableWidth, freed, freed - given));
    }
    m_blocks.back().Resize(freed - given);
}

void CTableModel::MoveBlockEdgeRight(int block, int distance) {
    const int tableWidth = GetSize().width;
    int taken = 0;
    for (auto i = std::ssize(m_blocks) - 1; i > block + 1 && taken < distance; --i) {
        const int width = m_blocks[i].GetSize().width;
        taken -= m_blocks[i].Resize(-BlockShare(width, tableWidth, distance, distance - taken));
    }
    taken -= m_blocks[block + 1].Resize(taken - distance);
    m_blocks[block].Resize(taken);
}

} // namespace ks
