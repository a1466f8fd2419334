#pragma once

#include "platform/clock.h"
#include "platform/descriptor.h"

#include <initializer_list>
#include <optional>

/// Waits that go by the replaceable clock and that another thread can end at once.
namespace ks::platform {

/// A flag that threads can wait for; it stays set until Reset. A worker's stop flag is one.
class CEvent {
public:
    CEvent();

    void Set();
    void Reset();
    [[nodiscard]] bool IsSet() const;
    /// False when the time ran out first.
    [[nodiscard]] bool Wait(CDeadline deadline) const;
    /// Readable while the event is set.
    [[nodiscard]] int Descriptor() const { return m_descriptor.Get(); }

private:
    CDescriptor m_descriptor;
};

/// For code that runs on a worker, with its stop event, as well as on the UI thread, without one.
inline void SleepUnlessStopped(CDeadline until, const CEvent* stop) {
    if (stop)
        (void)stop->Wait(until);
    else
        Sleep(until.Remaining());
}

enum class Readiness { Readable, Writable };

/// One thing to wait for. A null event and a closed descriptor never become ready.
struct Waitable {
    Waitable(const CEvent* event) : descriptor(event ? event->Descriptor() : -1) {}
    Waitable(int number, Readiness wanted) : descriptor(number), readiness(wanted) {}

    int descriptor;
    Readiness readiness = Readiness::Readable;
};

/// The position of the first one that is ready (a hung-up descriptor is); empty at the deadline.
[[nodiscard]] std::optional<size_t> WaitForAny(std::initializer_list<Waitable> waitables,
                                               CDeadline deadline);

} // namespace ks::platform
