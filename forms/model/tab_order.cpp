#include "forms/model/tab_order.h"

#include <algorithm>

namespace ks {

int CTabOrder::GetCurrent() const {
    return m_position >= 0 && m_position < GetCount() ? m_components[m_position] : -1;
}

bool CTabOrder::SelectComponent(int componentIndex) {
    const auto entry = std::ranges::find(m_components, componentIndex);
    if (entry == m_components.end())
        return false;
    m_position = static_cast<int>(entry - m_components.begin());
    return true;
}

int CTabOrder::Step(int direction) {
    if (m_components.empty())
        return -1;
    m_position += direction;
    if (m_position < 0)
        m_position = GetCount() - 1;
    else if (m_position >= GetCount())
        m_position = 0;
    return GetCurrent();
}

} // namespace ks
