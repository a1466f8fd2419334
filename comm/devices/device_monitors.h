#pragma once

#include "base/messages.h"
#include "comm/devices/periodic_monitor.h"
#include "comm/net/host_monitor.h"
#include "platform/power.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace ks {

/// 0 to 100. External power is 100, and a battery that tells no percentage is judged by its flag.
[[nodiscard]] int BatteryLevel(const platform::PowerStatus& status);

/// What a configuration learns without asking: the battery, the servers that answer, and the state
/// of the exchange. Each change is posted to a window as WM_KS_MONITOR_EVENT with its MonitorKind.
///
/// The values may be read and the exchange state set on any thread; the rest is for the owner's.
class CDeviceMonitors {
public:
    /// `hosts` must outlive this object.
    explicit CDeviceMonitors(WindowHandle window, CHostMonitor& hosts = CHostMonitor::Instance());

    /// They take effect at the next Start; 0 keeps that monitor from running.
    void SetBatteryPeriod(uint32_t seconds);
    void SetServerPeriod(uint32_t seconds);

    /// Resets the exchange state and takes the first readings, which post nothing. Does nothing
    /// while running. The last readings stay after Stop.
    void Start();
    void Stop();
    [[nodiscard]] bool IsRunning() const { return m_running; }

    /// 0 to 100; on external power always 100.
    [[nodiscard]] int GetBatteryPercent() const;
    [[nodiscard]] bool IsExternalPower() const;
    /// One byte for each polled server, 1 when it answered. A poll reports the round before it.
    [[nodiscard]] std::vector<uint8_t> GetServerStates() const;

    [[nodiscard]] int GetExchangeState() const;
    /// Posts a change, unless the last one posted is still pending.
    void SetExchangeState(int state);
    /// The window clears this when it handles the event. Battery and server changes need no such
    /// answer: every one is posted.
    void SetExchangeStatePending(bool pending);

private:
    void PollBattery(bool initial);
    void PollServers(bool initial);
    void Post(MonitorKind kind) const;

    const WindowHandle m_window;
    CHostMonitor& m_hosts;
    bool m_running = false;

    mutable std::mutex m_mutex;
    int m_batteryPercent = 0;
    bool m_externalPower = false;
    std::vector<uint8_t> m_serverStates;
    int m_exchangeState = 0;
    bool m_exchangePending = false;

    // Last, so that their threads end before the values go.
    CPeriodicMonitor m_batteryMonitor;
    CPeriodicMonitor m_serverMonitor;
};

} // namespace ks
