#pragma once

namespace ks::platform {

/// Tells the host's power manager to restart its idle countdown, by touching the file "activity"
/// of the terminal folder, which it may watch. A failure is silent. Thread-safe.
void SignalActivity();

} // namespace ks::platform
