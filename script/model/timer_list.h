#pragma once

#include "platform/timer.h"
#include "script/model/operand.h"

#include <cstdint>
#include <functional>
#include <list>
#include <utility>

namespace ks {

/// The repeating script timers of one form level. Each names an action list by a macro reference.
class CTimerList {
public:
    /// Called from the message loop with the id of a timer that is due.
    using Callback = std::function<void(uint32_t timerId)>;

    explicit CTimerList(Callback onTimer) : m_onTimer(std::move(onTimer)) {}
    CTimerList(const CTimerList&) = delete;
    CTimerList& operator=(const CTimerList&) = delete;

    /// Starts a timer. Its id is that of the newest one plus 1, so ids are reused.
    uint32_t Add(uint32_t intervalMs, COperand action);
    /// An unknown id does nothing.
    void Kill(uint32_t timerId);
    void KillAll() { m_timers.clear(); }

    /// Silences the timers for the time of a modal wait. They keep their ids, and RestartAll begins
    /// a full interval for each.
    void StopAll();
    void RestartAll();

    /// The macro reference of a timer; null when no timer has the id.
    [[nodiscard]] const COperand* GetTimerAction(uint32_t timerId) const;

private:
    struct TimerInfo {
        uint32_t id = 0;
        Milliseconds interval{};
        COperand action;
        platform::CTimer timer;
    };

    void Start(TimerInfo& entry);

    Callback m_onTimer;
    std::list<TimerInfo> m_timers;
};

} // namespace ks
