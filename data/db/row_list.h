#pragma once

#include "data/db/field_value.h"

#include <vector>

namespace ks {

/// A sequence of ROWIDs kept in blocks, so that inserting among a million moves only a few
/// kilobytes. Positions must lie inside the list; Insert also takes its end.
class CRowList {
public:
    [[nodiscard]] int Size() const { return m_size; }
    [[nodiscard]] RowId At(int position) const;

    void Append(RowId row);
    void Insert(int position, RowId row);
    void Erase(int position);

private:
    struct Block {
        /// The position of the first row.
        int start = 0;
        /// Never empty.
        std::vector<RowId> rows;
    };

    [[nodiscard]] size_t BlockOf(int position) const;
    void Resize(size_t changedBlock, int difference);

    std::vector<Block> m_blocks;
    int m_size = 0;
};

} // namespace ks
