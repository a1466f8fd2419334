#pragma once

#include "script/model/event.h"
#include "script/model/event_queue.h"
#include "script/model/timer_list.h"

#include <deque>
#include <utility>

namespace ks {

/// One open form level. A modal form gets its own, so that its events are served while the list
/// that opened it waits.
struct CFormFrame {
    explicit CFormFrame(CTimerList::Callback onTimer) : timers(std::move(onTimer)) {}

    CEventQueue events;
    CTimerList timers;
    /// Where the focus goes when the level above this one closes.
    CComponent* focusedComponent = nullptr;
    int tabPosition = -1;
    /// One of this level's events is running.
    bool busy = false;
};

/// The open form levels; there is always at least one. Only the top level's timers run.
/// Running a list may push and pop frames, so keep no reference to one across a run.
class CFrameStack {
public:
    explicit CFrameStack(CTimerList::Callback onTimer);

    void Push();
    /// The first level stays.
    void Pop();

    [[nodiscard]] CFormFrame& GetTop() { return m_frames.back(); }
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_frames.size()); }

    /// Numbers the record, which has a handler, and queues a copy on the top level; an urgent one
    /// goes ahead of all that wait.
    void QueueEvent(CEventRecord& record, bool urgent);
    /// The next queued event is number 1 again.
    void ResetEventSequence() { m_nextSequence = 1; }

private:
    CTimerList::Callback m_onTimer;
    std::deque<CFormFrame> m_frames;
    int m_nextSequence = 1;
};

} // namespace ks
