#include "platform/wait.h"

#include <QVarLengthArray>

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <climits>

namespace ks::platform {

CEvent::CEvent() : m_descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void CEvent::Set() {
    eventfd_write(m_descriptor.Get(), 1);
}

void CEvent::Reset() {
    eventfd_t count = 0;
    eventfd_read(m_descriptor.Get(), &count);
}

bool CEvent::IsSet() const {
    return Wait(0ms);
}

bool CEvent::Wait(CDeadline deadline) const {
    return WaitForAny({this}, deadline).has_value();
}

std::optional<size_t> WaitForAny(std::initializer_list<Waitable> waitables, CDeadline deadline) {
    QVarLengthArray<pollfd, 4> polled;
    for (const Waitable& waitable : waitables) {
        const short events = waitable.readiness == Readiness::Readable ? POLLIN : POLLOUT;
        polled.append({waitable.descriptor, events, 0});
    }
    for (;;) {
        const Milliseconds remaining = deadline.Remaining();
        const Milliseconds blocking =
            std::min(Clock().BlockingTime(remaining), Milliseconds(INT_MAX));
        const int ready = poll(polled.data(), static_cast<nfds_t>(polled.size()),
                               static_cast<int>(blocking.count()));
        if (ready > 0) {
            const auto* first = std::ranges::find_if(polled, &pollfd::revents);
            return static_cast<size_t>(first - polled.data());
        }
        if (ready == 0 && remaining == 0ms)
            return std::nullopt;
    }
}

} // namespace ks::platform
