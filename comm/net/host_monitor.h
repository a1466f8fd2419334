#pragma once

#include "comm/net/ping_target.h"
#include "platform/wait.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace ks {

/// Pings a list of servers on a thread of its own, one round for each trigger. Thread-safe, and no
/// call waits for the network.
class CHostMonitor {
public:
    /// The program's monitor.
    [[nodiscard]] static CHostMonitor& Instance();

    CHostMonitor() = default;
    ~CHostMonitor() { Stop(); }

    /// Both are ignored while the worker runs.
    void AddTarget(const CPingTarget& target);
    void ClearTargets();

    /// Does nothing when it runs already or has no targets.
    void Start();
    /// Cuts a running round short.
    void Stop();
    [[nodiscard]] bool IsRunning() const;

    /// Asks for one round, now or after the next Start. A trigger during a round is dropped.
    void Trigger() { m_trigger.Set(); }

    /// One byte for each target: 1 when its latest ping was answered, else 0.
    [[nodiscard]] std::vector<uint8_t> GetResults() const;

private:
    void Run();

    /// Guards the worker and the targets, which the worker reads freely since they change only
    /// while it is stopped.
    mutable std::mutex m_controlMutex;
    std::thread m_worker;
    std::vector<CPingTarget> m_targets;

    mutable std::mutex m_resultsMutex;
    std::vector<uint8_t> m_results;

    platform::CEvent m_stop;
    platform::CEvent m_trigger;
};

} // namespace ks
