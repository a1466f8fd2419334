#pragma once

#include "forms/model/table_column.h"

#include <vector>

namespace ks {

struct TableSize {
    int width = 0;
    int bodyHeight = 0;
    int headerHeight = 0;
};

/// Columns side by side.
struct CTableLine {
    [[nodiscard]] TableSize GetSize() const;
    /// A column and its right neighbour trade width; the last column has none and stays.
    void ResizeColumn(int index, int delta);

    std::vector<CTableColumn> columns;
};

/// Lines one above the other.
struct CTableBlock {
    [[nodiscard]] TableSize GetSize() const;
    /// Shares the change out over the columns of each line by their widths; gives the change made.
    int Resize(int delta);

    std::vector<CTableLine> lines;
};

struct ColumnAddress {
    int block = 0;
    int line = 0;
    int column = 0;

    bool operator==(const ColumnAddress&) const = default;
};

/// The grid of one row of a table: blocks side by side. No block or line is empty, and neighbours
/// share their border pixel. "Model order" is by block, then line, then column.
class CTableModel {
public:
    /// Places the column, with its format normalised and its sizes kept within 16 bits, as its
    /// placement says. An unknown placement drops it.
    void AddColumn(CTableColumn column);

    [[nodiscard]] const std::vector<CTableBlock>& GetBlocks() const { return m_blocks; }
    [[nodiscard]] int GetColumnCount() const;
    [[nodiscard]] TableSize GetSize() const;

    /// Stretches cells until every line fills its block and every block is as tall as the tallest.
    void Align();

    /// Moves a column's right border. Only the right edge of the last block changes the table's
    /// width; elsewhere the neighbours on the right make up for the change.
    void ResizeColumn(ColumnAddress address, int delta);

private:
    void MoveBlockEdgeLeft(int block, int distance);
    void MoveBlockEdgeRight(int block, int distance);

    std::vector<CTableBlock> m_blocks;
};

} // namespace ks
