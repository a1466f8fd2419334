#include "platform/vibrator.h"

namespace ks::platform {
namespace {

std::function<void(Milliseconds)> vibrationListener;

} // namespace

void Vibrate(Milliseconds duration) {
    if (vibrationListener)
        vibrationListener(duration);
}

void SetVibrationListener(std::function<void(Milliseconds)> listener) {
    vibrationListener = std::move(listener);
}

} // namespace ks::platform
