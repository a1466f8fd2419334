#pragma once

namespace ks {

class CSystemLibrary;

/// How firmly the program holds the terminal. The numbers are kept in the settings and the
/// registry.
enum class ExclusiveMode {
    None = 0,
    ShellReplacement = 1, ///< The program starts in place of the device's shell.
    Autostart = 2,        ///< It starts at boot, after the shell.
};

/// Leaves the mode in force, then enters the new one; it takes effect at the next boot. After a
/// failure either the old mode is still in force or none is. Any other number only leaves.
[[nodiscard]] bool SetExclusiveMode(CSystemLibrary& adapter, ExclusiveMode mode);

/// At start-up: tells the adapter when an exclusive mode is in force.
void RestoreShellMode(CSystemLibrary& adapter);

/// The main menu's exit. In an exclusive mode it switches the terminal off.
void ExitOrPowerOff(CSystemLibrary& adapter);

/// Does nothing on a terminal that manages the soft keyboard itself. platform/ui/desktop.h tells
/// whether it is visible, and keeps it hidden for a while.
void ShowSoftKeyboard(bool show);

} // namespace ks
