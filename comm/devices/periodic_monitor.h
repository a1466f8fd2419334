#pragma once

#include "platform/wait.h"

#include <chrono>
#include <functional>
#include <thread>

namespace ks {

/// Calls a poll function at a fixed period, on a thread of its own.
class CPeriodicMonitor {
public:
    /// `initial` is true for the poll that Start makes on the caller's thread.
    using Poll = std::function<void(bool initial)>;

    explicit CPeriodicMonitor(Poll poll) : m_poll(std::move(poll)) {}
    ~CPeriodicMonitor() { Stop(); }

    /// Takes effect at the next Start. With a period of 0 the monitor does not run.
    void SetPeriod(std::chrono::seconds period) { m_period = period; }

    void Start();
    void Stop();

private:
    const Poll m_poll;
    std::chrono::seconds m_period{1};
    platform::CEvent m_stop;
    std::thread m_thread;
};

} // namespace ks
