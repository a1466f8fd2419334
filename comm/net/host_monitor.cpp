#include "comm/net/host_monitor.h"

namespace ks {

CHostMonitor& CHostMonitor::Instance() {
    static CHostMonitor monitor;
    return monitor;
}

void CHostMonitor::AddTarget(const CPingTarget& target) {
    const std::scoped_lock lock(m_controlMutex, m_resultsMutex);
    if (m_worker.joinable())
        return;
    m_targets.push_back(target);
    m_results.push_back(0);
}

void CHostMonitor::ClearTargets() {
    const std::scoped_lock lock(m_controlMutex, m_resultsMutex);
    if (m_worker.joinable())
        return;
    m_targets.clear();
    m_results.clear();
}

void CHostMonitor::Start() {
    const std::lock_guard lock(m_controlMutex);
    if (!m_worker.joinable() && !m_targets.empty())
        m_worker = std::thread([this] { Run(); });
}

void CHostMonitor::Stop() {
    const std::lock_guard lock(m_controlMutex);
    if (!m_worker.joinable())
        return;
    m_stop.Set();
    m_worker.join();
    m_stop.Reset();
}

bool CHostMonitor::IsRunning() const {
    const std::lock_guard lock(m_controlMutex);
    return m_worker.joinable();
}

std::vector<uint8_t> CHostMonitor::GetResults() const {
    const std::lock_guard lock(m_resultsMutex);
    return m_results;
}

void CHostMonitor::Run() {
    while (platform::WaitForAny({&m_stop, &m_trigger}, platform::kForever) == 1) {
        for (size_t i = 0; i < m_targets.size(); ++i) {
            const bool reachable = m_targets[i].Ping(&m_stop) == ERROR_SUCCESS;
            if (m_stop.IsSet())
                return;
            const std::lock_guard lock(m_resultsMutex);
            m_results[i] = reachable;
        }
        m_trigger.Reset();
    }
}

} // namespace ks
