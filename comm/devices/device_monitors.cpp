#include "comm/devices/device_monitors.h"

#include <utility>

namespace ks {
namespace {

constexpr int kFullPercent = 100;
constexpr int kLowPercent = 35;
constexpr int kCriticalPercent = 10;

} // namespace

int BatteryLevel(const platform::PowerStatus& status) {
    if (status.externalPower)
        return kFullPercent;
    if (status.batteryPercent <= kFullPercent)
        return status.batteryPercent;
    switch (status.batteryFlags) {
    case platform::kBatteryLow: return kLowPercent;
    case platform::kBatteryCritical: return kCriticalPercent;
    default: return kFullPercent;
    }
}

CDeviceMonitors::CDeviceMonitors(WindowHandle window, CHostMonitor& hosts)
    : m_window(window), m_hosts(hosts),
      m_batteryMonitor([this](bool initial) { PollBattery(initial); }),
      m_serverMonitor([this](bool initial) { PollServers(initial); }) {}

void CDeviceMonitors::SetBatteryPeriod(uint32_t seconds) {
    m_batteryMonitor.SetPeriod(std::chrono::seconds(seconds));
}

void CDeviceMonitors::SetServerPeriod(uint32_t seconds) {
    m_serverMonitor.SetPeriod(std::chrono::seconds(seconds));
}

void CDeviceMonitors::Start() {
    if (std::exchange(m_running, true))
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_exchangeState = 0;
        m_exchangePending = false;
    }
    m_batteryMonitor.Start();
    m_serverMonitor.Start();
}

void CDeviceMonitors::Stop() {
    m_batteryMonitor.Stop();
    m_serverMonitor.Stop();
    m_running = false;
}

int CDeviceMonitors::GetBatteryPercent() const {
    const std::lock_guard lock(m_mutex);
    return m_batteryPercent;
}

bool CDeviceMonitors::IsExternalPower() const {
    const std::lock_guard lock(m_mutex);
    return m_externalPower;
}

std::vector<uint8_t> CDeviceMonitors::GetServerStates() const {
    const std::lock_guard lock(m_mutex);
    return m_serverStates;
}

int CDeviceMonitors::GetExchangeState() const {
    const std::lock_guard lock(m_mutex);
    return m_exchangeState;
}

void CDeviceMonitors::SetExchangeState(int state) {
    const std::lock_guard lock(m_mutex);
    if (std::exchange(m_exchangeState, state) != state && !std::exchange(m_exchangePending, true))
        Post(MonitorKind::Exchange);
}

void CDeviceMonitors::SetExchangeStatePending(bool pending) {
    const std::lock_guard lock(m_mutex);
    m_exchangePending = pending;
}

void CDeviceMonitors::PollBattery(bool initial) {
    const platform::PowerStatus status = platform::GetPowerStatus();
    const int percent = BatteryLevel(status);

    const std::lock_guard lock(m_mutex);
    if (percent == m_batteryPercent && status.externalPower == m_externalPower)
        return;
    m_batteryPercent = percent;
    m_externalPower = status.externalPower;
    if (!initial)
        Post(MonitorKind::Battery);
}

void CDeviceMonitors::PollServers(bool initial) {
    std::vector<uint8_t> states = m_hosts.GetResults();
    m_hosts.Trigger();
    m_hosts.Start();

    const std::lock_guard lock(m_mutex);
    if (states == m_serverStates)
        return;
    m_serverStates = std::move(states);
    if (!initial)
        Post(MonitorKind::Servers);
}

void CDeviceMonitors::Post(MonitorKind kind) const {
    platform::PostMessage(m_window, WM_KS_MONITOR_EVENT, static_cast<WParam>(kind));
}

} // namespace ks
