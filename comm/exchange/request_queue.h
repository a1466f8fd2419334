#pragma once

#include "base/result.h"
#include "platform/wait.h"

#include <mutex>
#include <optional>
#include <string>

namespace ks {

/// Hands the terminal's request to the link's worker, and the answer back. It holds one request,
/// since the sender waits.
class CRequestQueue {
public:
    /// RESULT_REPLY_TIMEOUT withdraws the request: it is not sent any more, nor answered later.
    /// The program's end on a signal does the same at once.
    [[nodiscard]] Result Send(std::string request, Milliseconds timeout);

    // For the worker.

    /// Set when a request was queued or withdrawn; the worker resets it before it looks.
    [[nodiscard]] platform::CEvent& Changed() { return m_changed; }
    [[nodiscard]] std::optional<std::string> Take();
    /// Whether somebody still waits for the answer to the request last taken.
    [[nodiscard]] bool IsAwaited();
    /// Does nothing unless that is so.
    void Answer(Result result);

private:
    std::mutex m_mutex;
    std::optional<std::string> m_queued;
    bool m_awaited = false;
    Result m_result = RESULT_OK;
    platform::CEvent m_changed;
    platform::CEvent m_answered;
};

} // namespace ks
