#pragma once

#include "platform/wait.h"

#include <QString>

#include <atomic>

namespace ks {

enum class MailStage {
    Starting,
    Connecting,
    LoggingIn,
    Counting,
    Checking,
    Retrieving,
    Deleting,
    Unpacking,
    Finished,
};

/// What a mail worker and the window that waits for it share: the progress and the wish to cancel.
/// Thread-safe.
class CMailJob {
public:
    void SetStage(MailStage stage) { m_stage = stage; }
    void SetMessage(int current, int count);

    [[nodiscard]] bool IsFinished() const { return m_stage == MailStage::Finished; }
    /// Translated, such as "Проверка 2/5 письма".
    [[nodiscard]] QString GetStatusText() const;

    /// Apart from the stage, so that no progress can overwrite it. It ends every wait at once.
    [[nodiscard]] platform::CEvent& Cancellation() { return m_cancellation; }

private:
    std::atomic<MailStage> m_stage = MailStage::Starting;
    std::atomic<int> m_currentMessage = 0;
    std::atomic<int> m_messageCount = 0;
    platform::CEvent m_cancellation;
};

} // namespace ks
