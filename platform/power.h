#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// Battery, memory, restart and power-off. Thread-safe unless a call says otherwise.
namespace ks::platform {

inline constexpr uint8_t kBatteryHigh = 1;
inline constexpr uint8_t kBatteryLow = 2;
inline constexpr uint8_t kBatteryCritical = 4;
inline constexpr uint8_t kBatteryCharging = 8;
inline constexpr uint8_t kBatteryAbsent = 128;
inline constexpr uint8_t kBatteryPercentUnknown = 255;

struct PowerStatus {
    /// Also true on a machine without a battery.
    bool externalPower = true;
    uint8_t batteryFlags = kBatteryAbsent;
    uint8_t batteryPercent = kBatteryPercentUnknown;
};

[[nodiscard]] PowerStatus GetPowerStatus();

struct MemoryStatus {
    int64_t available = 0;
    int64_t total = 0;
};

/// In bytes; zeros when the host does not tell.
[[nodiscard]] MemoryStatus GetMemoryStatus();

/// The host folder under which "sys/class/power_supply" and "proc/meminfo" are read. Tests name
/// their own; an empty text restores "/".
void SetSystemInfoRoot(const std::string& hostFolder);

/// The terminal is this program: rebooting it restarts the program and powering it off ends it.
enum class PowerRequest { Reboot, PowerOff };

/// The application's way to wind down. Without a handler a request does nothing. UI thread only.
void SetPowerHandler(std::function<void(PowerRequest)> handler);
void RequestPower(PowerRequest request);

/// Replaces this process with a fresh start of the same command line; returns only on failure.
void RestartProgram(char* const* argv);

} // namespace ks::platform
