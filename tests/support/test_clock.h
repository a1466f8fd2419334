#pragma once

#include "platform/clock.h"

#include <atomic>

namespace ks::test {

/// The program's clock while it lives; declare it before anything that starts a thread.
/// Sleeps return at once and move it on. Waiting threads notice a jump within a few milliseconds;
/// timers that it makes due fire at the next pump of the messages.
class TestClock : public platform::CClock {
public:
    enum class Mode {
        Frozen,  ///< Only Advance and Sleep move it, so no time-out can surprise a slow machine.
        Running, ///< It also follows the host's clock.
    };

    explicit TestClock(Mode mode = Mode::Frozen);
    ~TestClock() override;

    void Advance(Milliseconds duration) { m_skipped += duration.count(); }
    /// The sum of the sleeps that the program has asked for.
    [[nodiscard]] Milliseconds Slept() const { return Milliseconds(m_slept); }

    Milliseconds Monotonic() override;
    Milliseconds Calendar() override;
    void Sleep(Milliseconds duration) override;
    Milliseconds BlockingTime(Milliseconds remaining) override;

private:
    platform::CClock& m_host;
    const Mode m_mode;
    const Milliseconds m_monotonicStart;
    const Milliseconds m_calendarStart;
    std::atomic<int64_t> m_skipped = 0;
    std::atomic<int64_t> m_slept = 0;
};

} // namespace ks::test
