#include "script/model/timer_list.h"

#include <algorithm>

namespace ks {

uint32_t CTimerList::Add(uint32_t intervalMs, COperand action) {
    const uint32_t id = m_timers.empty() ? 1 : m_timers.back().id + 1;
    TimerInfo& entry = m_timers.emplace_back();
    entry.id = id;
    entry.interval = Milliseconds(std::clamp<uint32_t>(intervalMs, 1, INT32_MAX));
    entry.action = std::move(action);
    Start(entry);
    return id;
}

void CTimerList::Kill(uint32_t timerId) {
    m_timers.remove_if([timerId](const TimerInfo& entry) { return entry.id == timerId; });
}

void CTimerList::StopAll() {
    for (TimerInfo& entry : m_timers)
        entry.timer.Stop();
}

void CTimerList::RestartAll() {
    for (TimerInfo& entry : m_timers)
        Start(entry);
}

const COperand* CTimerList::GetTimerAction(uint32_t timerId) const {
    const auto entry = std::ranges::find(m_timers, timerId, &TimerInfo::id);
    return entry != m_timers.end() ? &entry->action : nullptr;
}

void CTimerList::Start(TimerInfo& entry) {
    // The callback is copied: the list that it runs may end this form level.
    entry.timer.Start(entry.interval, [onTimer = m_onTimer, id = entry.id] { onTimer(id); });
}

} // namespace ks
