#include "data/db/row_list.h"

#include <algorithm>

namespace ks {
namespace {

constexpr size_t kBlockRows = 2048;
/// Blocks grow by this much, not by doubling, to stay near 8 bytes a row.
constexpr size_t kGrowthRows = 128;

void MakeRoom(std::vector<RowId>& rows) {
    if (rows.size() == rows.capacity())
        rows.reserve(rows.size() + kGrowthRows);
}

} // namespace

RowId CRowList::At(int position) const {
    const Block& block = m_blocks[BlockOf(position)];
    return block.rows[position - block.start];
}

void CRowList::Append(RowId row) {
    if (m_blocks.empty() || m_blocks.back().rows.size() >= kBlockRows)
        m_blocks.push_back({m_size, {}});
    MakeRoom(m_blocks.back().rows);
    m_blocks.back().rows.push_back(row);
    ++m_size;
}

void CRowList::Insert(int position, RowId row) {
    if (position == m_size)
        return Append(row);
    const size_t index = BlockOf(position);
    auto& [start, rows] = m_blocks[index];
    MakeRoom(rows);
    rows.insert(rows.begin() + (position - start), row);
    Resize(index, +1);

    if (rows.size() == 2 * kBlockRows) {
        Block upperHalf{start + int{kBlockRows}, {rows.begin() + kBlockRows, rows.end()}};
        rows.resize(kBlockRows);
        rows.shrink_to_fit();
        m_blocks.insert(m_blocks.begin() + index + 1, std::move(upperHalf));
    }
}

void CRowList::Erase(int position) {
    const size_t index = BlockOf(position);
    auto& [start, rows] = m_blocks[index];
    rows.erase(rows.begin() + (position - start));
    Resize(index, -1);

    if (rows.empty())
        m_blocks.erase(m_blocks.begin() + index);
    else if (rows.capacity() > rows.size() + 2 * kGrowthRows)
        rows.shrink_to_fit();
}

size_t CRowList::BlockOf(int position) const {
    return std::ranges::upper_bound(m_blocks, position, {}, &Block::start) - m_blocks.begin() - 1;
}

void CRowList::Resize(size_t changedBlock, int difference) {
    for (size_t index = changedBlock + 1; index < m_blocks.size(); ++index)
        m_blocks[index].start += difference;
    m_size += difference;
}

} // namespace ks
