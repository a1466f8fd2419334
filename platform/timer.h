#pragma once

#include "platform/clock.h"

#include <functional>

namespace ks::platform {

/// Calls back through the message queue when nothing else is waiting there, by the replaceable
/// clock. Periods that pass meanwhile make one call. The callback may stop, restart or destroy the
/// timer, and a repeating timer goes on inside a loop that its callback runs. UI thread only.
class CTimer {
public:
    CTimer() = default;
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;
    ~CTimer() { Stop(); }

    /// Begins a full period (at least 1 ms), whatever the timer was doing.
    void Start(Milliseconds period, std::function<void()> callback);
    void StartOnce(Milliseconds delay, std::function<void()> callback);
    void Stop();
    [[nodiscard]] bool IsRunning() const;
};

} // namespace ks::platform
