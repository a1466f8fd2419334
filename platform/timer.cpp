#include "platform/timer.h"

#include "platform/queue/message_queue.h"

namespace ks::platform {

void CTimer::Start(Milliseconds period, std::function<void()> callback) {
    CMessageQueue::Instance().StartTimer(this, period, true, std::move(callback));
}

void CTimer::StartOnce(Milliseconds delay, std::function<void()> callback) {
    CMessageQueue::Instance().StartTimer(this, delay, false, std::move(callback));
}

void CTimer::Stop() {
    CMessageQueue::Instance().StopTimer(this);
}

bool CTimer::IsRunning() const {
    return CMessageQueue::Instance().IsTimerRunning(this);
}

} // namespace ks::platform
