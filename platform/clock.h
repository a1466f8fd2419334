#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

class QDateTime;

namespace ks {

using Milliseconds = std::chrono::milliseconds;
using namespace std::chrono_literals;

namespace platform {

inline constexpr Milliseconds kForever = Milliseconds::max();

/// Where all time comes from: every timer, sleep and time-out of the program. Tests replace it.
class CClock {
public:
    virtual ~CClock() = default;

    /// Never goes back; its origin means nothing.
    [[nodiscard]] virtual Milliseconds Monotonic() = 0;
    /// The host's calendar time since 1970, UTC.
    [[nodiscard]] virtual Milliseconds Calendar() = 0;
    virtual void Sleep(Milliseconds duration) = 0;
    /// How long a wait with this much left may block before it must ask the clock again.
    [[nodiscard]] virtual Milliseconds BlockingTime(Milliseconds remaining) = 0;
};

/// Null restores the host's clock. The clock must outlive its use.
void SetClock(CClock* clock);
[[nodiscard]] CClock& Clock();

[[nodiscard]] Milliseconds Now();
/// The low 32 bits of Now; differences of ticks are unsigned.
[[nodiscard]] uint32_t TickCount();
/// For the UI thread's short pauses. A worker waits on its stop event instead.
void Sleep(Milliseconds duration);

/// A moment by which a wait gives up.
class CDeadline {
public:
    /// Implicit, so that a wait takes a time-out as well as a deadline shared between calls.
    CDeadline(Milliseconds timeout);

    /// Never negative; kForever for no limit.
    [[nodiscard]] Milliseconds Remaining() const;
    [[nodiscard]] bool HasPassed() const { return Remaining() == 0ms; }

private:
    Milliseconds m_end;
};

/// The terminal's date and time, carrying its offset from UTC.
[[nodiscard]] QDateTime LocalTime();

/// Local time minus UTC, now.
[[nodiscard]] std::chrono::minutes UtcOffset();

/// These change the terminal, never the host: the difference is kept in the registry.
/// False when it cannot be stored.
[[nodiscard]] bool SetSystemTime(const QDateTime& moment);
/// Empty follows the host's zone again.
[[nodiscard]] bool SetUtcOffset(std::optional<std::chrono::minutes> offset);

} // namespace platform
} // namespace ks
