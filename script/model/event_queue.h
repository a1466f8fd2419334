#pragma once

#include "script/model/event.h"

#include <deque>
#include <utility>

namespace ks {

/// The events that wait on one form level. Scans come out after all other events.
class CEventQueue {
public:
    /// The record has a handler.
    void PushBack(CEventRecord record) {
        (record.handler->IsQueuedNormally() ? m_ordinary : m_scans).push_back(std::move(record));
    }
    /// Ahead of everything that waits, even when it is a scan.
    void PushFront(CEventRecord record) { m_ordinary.push_front(std::move(record)); }

    /// The queue is not empty.
    [[nodiscard]] const CEventRecord& Front() const {
        return (m_ordinary.empty() ? m_scans : m_ordinary).front();
    }
    CEventRecord PopFront() {
        auto& records = m_ordinary.empty() ? m_scans : m_ordinary;
        CEventRecord record = std::move(records.front());
        records.pop_front();
        return record;
    }

    [[nodiscard]] bool IsEmpty() const { return m_ordinary.empty() && m_scans.empty(); }
    [[nodiscard]] bool IsOrdinaryQueueEmpty() const { return m_ordinary.empty(); }

    void Clear() {
        m_ordinary.clear();
        m_scans.clear();
    }

private:
    std::deque<CEventRecord> m_ordinary;
    std::deque<CEventRecord> m_scans;
};

} // namespace ks
