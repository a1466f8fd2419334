#include "comm/net/keep_awake.h"

#include "base/system_library.h"
#include "platform/activity.h"
#include "platform/timer.h"

#include <atomic>
#include <optional>

namespace ks {
namespace {

constexpr Milliseconds kSignalPeriod = 10s;
/// No idle countdown is shorter, so signalling more often would be wasted.
constexpr Milliseconds kShortestSignalGap = 1s;

CSystemLibrary* adapter = nullptr;
int references = 0;
/// Exists while the platform, not the adapter, keeps the terminal awake.
std::optional<platform::CTimer> timer;
/// When Tick may signal next; never while there is no timer.
std::atomic<Milliseconds> nextSignal = platform::kForever;

} // namespace

CKeepAwake::CKeepAwake() {
    if (references++ > 0)
        return;
    if (adapter && adapter->IsKeepAwakeSupported()) {
        adapter->KeepAwakeStart();
        return;
    }
    nextSignal = platform::Now();
    timer.emplace().Start(kSignalPeriod, Tick);
}

CKeepAwake::~CKeepAwake() {
    if (--references > 0)
        return;
    if (!timer && adapter)
        adapter->KeepAwakeStop();
    timer.reset();
    nextSignal = platform::kForever;
}

void CKeepAwake::SetAdapter(CSystemLibrary* newAdapter) {
    adapter = newAdapter;
}

void CKeepAwake::Tick() {
    const Milliseconds now = platform::Now();
    Milliseconds due = nextSignal;
    if (now >= due && nextSignal.compare_exchange_strong(due, now + kShortestSignalGap))
        platform::SignalActivity();
}

} // namespace ks
