#include "tests/support/test_clock.h"

#include <algorithm>

namespace ks::test {

TestClock::TestClock(Mode mode)
    : m_host(platform::Clock()), m_mode(mode), m_monotonicStart(m_host.Monotonic()),
      m_calendarStart(m_host.Calendar()) {
    platform::SetClock(this);
}

TestClock::~TestClock() {
    platform::SetClock(&m_host);
}

Milliseconds TestClock::Monotonic() {
    const Milliseconds base = m_mode == Mode::Running ? m_host.Monotonic() : m_monotonicStart;
    return base + Milliseconds(m_skipped);
}

Milliseconds TestClock::Calendar() {
    return m_calendarStart + (Monotonic() - m_monotonicStart);
}

void TestClock::Sleep(Milliseconds duration) {
    m_slept += duration.count();
    Advance(duration);
}

Milliseconds TestClock::BlockingTime(Milliseconds remaining) {
    return std::min(remaining, 3ms);
}

} // namespace ks::test
