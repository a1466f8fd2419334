#pragma once

#include <QStringView>

/// The device's shell around the program: its task bar, soft keyboard and boot list. A host has no
/// task bar that is ours to change, so that is only state; the soft keyboard is the host's input
/// method, where it has one. UI thread only.
namespace ks::platform {

enum class TaskBar {
    Shown,
    Covered, ///< Untouched, behind a full-screen window.
    Hidden,  ///< Hidden and disabled.
};

void SetTaskBar(TaskBar state);
[[nodiscard]] TaskBar GetTaskBar();

/// The registry key of the programs that the device starts at boot, in the order of their numbers.
/// Nothing on the host reads it. A terminal that has no list yet gets one with the shell alone.
[[nodiscard]] QStringView BootListKey();

void SetSoftKeyboardVisible(bool visible);
[[nodiscard]] bool IsSoftKeyboardVisible();

/// Hides the soft keyboard, and keeps it hidden while any of these exists.
class CSoftKeyboardBlock {
public:
    CSoftKeyboardBlock();
    CSoftKeyboardBlock(const CSoftKeyboardBlock&) = delete;
    CSoftKeyboardBlock& operator=(const CSoftKeyboardBlock&) = delete;
    ~CSoftKeyboardBlock();
};

} // namespace ks::platform
