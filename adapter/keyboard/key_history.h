#pragma once

#include "platform/messages.h"

#include <algorithm>
#include <array>

namespace ks {

/// The last key messages, oldest first.
class CKeyHistory {
public:
    void Add(const Message& message) { m_ring[m_added++ % m_ring.size()] = message; }

    [[nodiscard]] size_t GetCount() const { return std::min(m_added, m_ring.size()); }
    [[nodiscard]] bool IsEmpty() const { return m_added == 0; }
    [[nodiscard]] const Message& GetAt(size_t position) const {
        return m_ring[(m_added - GetCount() + position) % m_ring.size()];
    }
    [[nodiscard]] const Message& GetLast() const { return GetAt(GetCount() - 1); }

private:
    std::array<Message, 16> m_ring = {};
    size_t m_added = 0;
};

} // namespace ks
