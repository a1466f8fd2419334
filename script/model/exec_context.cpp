#include "script/model/exec_context.h"

#include <algorithm>

namespace ks {
namespace {

bool IsOneOf(const CBlockFrame& frame, std::initializer_list<BlockKind> kinds) {
    return std::ranges::find(kinds, frame.kind) != kinds.end();
}

} // namespace

void CBlockStack::Pop() {
    if (!m_frames.empty())
        m_frames.pop_back();
}

bool CBlockStack::IsTopOneOf(std::initializer_list<BlockKind> kinds) const {
    return !m_frames.empty() && IsOneOf(m_frames.back(), kinds);
}

CBlockFrame* CBlockStack::UnwindTo(std::initializer_list<BlockKind> kinds) {
    const auto found =
        std::find_if(m_frames.rbegin(), m_frames.rend(),
                     [kinds](const CBlockFrame& frame) { return IsOneOf(frame, kinds); });
    if (found == m_frames.rend())
        return nullptr;
    m_frames.erase(found.base(), m_frames.end());
    return Top();
}

} // namespace ks
