#pragma once

#include "platform/clock.h"

#include <functional>

/// The vibrator's stand-in. It drives no motor: it tells whoever listens. UI thread only.
namespace ks::platform {

void Vibrate(Milliseconds duration);

/// Null removes the listener.
void SetVibrationListener(std::function<void(Milliseconds)> listener);

} // namespace ks::platform
