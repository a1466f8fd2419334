#include "platform/clock.h"

#include "platform/literals.h"
#include "platform/registry.h"
#include "platform/terminal.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace ks::platform {
namespace {

class CHostClock final : public CClock {
public:
    Milliseconds Monotonic() override { return SinceEpoch<std::chrono::steady_clock>(); }
    Milliseconds Calendar() override { return SinceEpoch<std::chrono::system_clock>(); }
    void Sleep(Milliseconds duration) override { std::this_thread::sleep_for(duration); }
    Milliseconds BlockingTime(Milliseconds remaining) override { return remaining; }

private:
    template <class Source>
    static Milliseconds SinceEpoch() {
        return std::chrono::duration_cast<Milliseconds>(Source::now().time_since_epoch());
    }
};

std::atomic<CClock*> replacement = nullptr;

constexpr QStringView kTimeKey = u"HKLM\\Time";
constexpr QStringView kShiftName = u"ShiftMilliseconds";
constexpr QStringView kUtcOffsetName = u"UtcOffsetMinutes";

/// How this terminal's time differs from the host's.
struct Adjustment {
    Milliseconds shift = 0ms;
    std::optional<std::chrono::minutes> utcOffset;
};

std::mutex adjustmentMutex;
Adjustment adjustment;
/// The terminal folder that `adjustment` was read from; empty when it must be read again.
std::string adjustmentSource;

Adjustment CurrentAdjustment() {
    const std::scoped_lock lock(adjustmentMutex);
    if (std::string folder = TerminalFolder(); folder != adjustmentSource) {
        const QString shift = registry::ReadText(kTimeKey, kShiftName).value_or(QString());
        adjustment.shift = Milliseconds(shift.toLongLong());
        adjustment.utcOffset =
            std::optional<std::chrono::minutes>(registry::ReadNumber(kTimeKey, kUtcOffsetName));
        adjustmentSource = std::move(folder);
    }
    return adjustment;
}

void ForgetAdjustment() {
    const std::scoped_lock lock(adjustmentMutex);
    adjustmentSource.clear();
}

} // namespace

void SetClock(CClock* clock) {
    replacement = clock;
}

CClock& Clock() {
    static CHostClock hostClock;
    CClock* clock = replacement;
    return clock ? *clock : hostClock;
}

Milliseconds Now() {
    return Clock().Monotonic();
}

uint32_t TickCount() {
    return static_cast<uint32_t>(Now().count());
}

void Sleep(Milliseconds duration) {
    Clock().Sleep(duration);
}

CDeadline::CDeadline(Milliseconds timeout)
    : m_end(timeout == kForever ? kForever : Now() + timeout) {}

Milliseconds CDeadline::Remaining() const {
    return m_end == kForever ? kForever : std::max(m_end - Now(), 0ms);
}

QDateTime LocalTime() {
    const Adjustment current = CurrentAdjustment();
    const int64_t moment = (Clock().Calendar() + current.shift).count();
    const int offset = current.utcOffset
                           ? static_cast<int>(std::chrono::seconds(*current.utcOffset).count())
                           : QDateTime::fromMSecsSinceEpoch(moment).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(moment, Qt::OffsetFromUTC, offset);
}

std::chrono::minutes UtcOffset() {
    return std::chrono::duration_cast<std::chrono::minutes>(
        std::chrono::seconds(LocalTime().offsetFromUtc()));
}

bool SetSystemTime(const QDateTime& moment) {
    if (!moment.isValid())
        return false;
    const int64_t shift = moment.toMSecsSinceEpoch() - Clock().Calendar().count();
    const bool stored = registry::WriteText(kTimeKey, kShiftName, QString::number(shift));
    ForgetAdjustment();
    return stored;
}

bool SetUtcOffset(std::optional<std::chrono::minutes> offset) {
    if (offset && std::chrono::abs(*offset) >= 24h)
        return false;
    const bool stored =
        offset ? registry::WriteNumber(kTimeKey, kUtcOffsetName, static_cast<int>(offset->count()))
               : registry::DeleteValue(kTimeKey, kUtcOffsetName);
    ForgetAdjustment();
    return stored;
}

} // namespace ks::platform
