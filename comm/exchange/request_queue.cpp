#include "comm/exchange/request_queue.h"

#include "platform/process.h"

#include <utility>

namespace ks {

Result CRequestQueue::Send(std::string request, Milliseconds timeout) {
    const platform::CDeadline deadline(timeout);
    std::unique_lock lock(m_mutex);
    m_queued = std::move(request);
    m_result = RESULT_REPLY_TIMEOUT;
    m_answered.Reset();
    m_changed.Set();

    lock.unlock();
    // The program's end withdraws the request, as its time-out would.
    const bool answered =
        platform::WaitForAny({&m_answered, platform::CTerminationHandler::StopOfThisThread()},
                             deadline) == 0;
    lock.lock();

    if (!answered) {
        m_queued.reset();
        m_awaited = false;
        m_changed.Set();
    }
    return m_result;
}

std::optional<std::string> CRequestQueue::Take() {
    const std::lock_guard lock(m_mutex);
    m_awaited = m_awaited || m_queued;
    return std::exchange(m_queued, std::nullopt);
}

bool CRequestQueue::IsAwaited() {
    const std::lock_guard lock(m_mutex);
    return m_awaited;
}

void CRequestQueue::Answer(Result result) {
    const std::lock_guard lock(m_mutex);
    if (!std::exchange(m_awaited, false))
        return;
    m_result = result;
    m_answered.Set();
}

} // namespace ks
