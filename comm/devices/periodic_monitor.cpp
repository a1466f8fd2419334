#include "comm/devices/periodic_monitor.h"

namespace ks {

void CPeriodicMonitor::Start() {
    if (m_thread.joinable() || m_period == 0s)
        return;
    m_poll(true);
    const Milliseconds period = m_period;
    m_thread = std::thread([this, period, next = platform::CDeadline(period)]() mutable {
        while (!m_stop.Wait(next)) {
            next = period;
            m_poll(false);
        }
    });
}

void CPeriodicMonitor::Stop() {
    if (!m_thread.joinable())
        return;
    m_stop.Set();
    m_thread.join();
    m_stop.Reset();
}

} // namespace ks
