#include "script/model/frame_stack.h"

#include <limits>

namespace ks {

CFrameStack::CFrameStack(CTimerList::Callback onTimer) : m_onTimer(std::move(onTimer)) {
    m_frames.emplace_back(m_onTimer);
}

void CFrameStack::Push() {
    GetTop().timers.StopAll();
    m_frames.emplace_back(m_onTimer);
}

void CFrameStack::Pop() {
    if (GetCount() == 1)
        return;
    m_frames.pop_back();
    GetTop().timers.RestartAll();
}

void CFrameStack::QueueEvent(CEventRecord& record, bool urgent) {
    record.sequence = m_nextSequence;
    m_nextSequence = m_nextSequence % std::numeric_limits<int>::max() + 1;
    if (urgent)
        GetTop().events.PushFront(record);
    else
        GetTop().events.PushBack(record);
}

} // namespace ks
