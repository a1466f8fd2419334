#include "shell/kiosk.h"

#include "base/format.h"
#include "base/numbers.h"
#include "base/system_library.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "platform/terminal.h"
#include "platform/ui/desktop.h"
#include "shell/display_metrics.h"
#include "shell/main_frame.h"

#include <limits>
#include <optional>

namespace ks {
namespace {

namespace registry = platform::registry;

constexpr QStringView kProfileKey = u"HKCU\\Software\\NEVKO\\KS";
constexpr QStringView kModeValue = u"LastMM";
/// The shell that the program replaced.
constexpr QStringView kShellValue = u"DeviceExplorer";
/// The number under which the program joined the boot list.
constexpr QStringView kLaunchNumberValue = u"EmuMonopolyNumber";

constexpr QStringView kLaunchPrefix = u"Launch";
constexpr QStringView kShellLaunch = u"Launch50";
/// "After entry 50", as a 16-bit number.
constexpr std::string_view kAfterShell{"\x32\x00", 2};
constexpr int kLaunchStep = 10;

/// The adapter's answer to PowerOff when the program is only to end.
constexpr int kPowerOffByExit = 2;

ExclusiveMode ModeInForce() {
    return ExclusiveMode{registry::ReadNumber(kProfileKey, kModeValue).value_or(0)};
}

bool RecordMode(ExclusiveMode mode) {
    return registry::WriteNumber(kProfileKey, kModeValue, static_cast<int32_t>(mode));
}

QString LaunchName(int number) {
    return Format(u"%s%d", kLaunchPrefix, number);
}

QString DependName(int number) {
    return Format(u"Depend%d", number);
}

bool EnterShellReplacementMode(CSystemLibrary& adapter) {
    if (adapter.SetShellMode(true) != ADAPTER_NOT_HANDLED)
        return true;
    const std::optional<QString> shell = registry::ReadText(platform::BootListKey(), kShellLaunch);
    return shell && registry::WriteText(kProfileKey, kShellValue, *shell) &&
           registry::WriteText(platform::BootListKey(), kShellLaunch, platform::kModulePath);
}

bool LeaveShellReplacementMode(CSystemLibrary& adapter) {
    if (adapter.SetShellMode(false) != ADAPTER_NOT_HANDLED)
        return true;
    const QString shell = registry::ReadText(kProfileKey, kShellValue).value_or(QString());
    return !shell.isEmpty() && registry::WriteText(platform::BootListKey(), kShellLaunch, shell);
}

bool LeaveAutostartMode() {
    const int number = registry::ReadNumber(kProfileKey, kLaunchNumberValue).value_or(0);
    return number != 0 && registry::DeleteValue(platform::BootListKey(), LaunchName(number)) &&
           registry::DeleteValue(platform::BootListKey(), DependName(number));
}

bool EnterAutostartMode() {
    const QStringView bootList = platform::BootListKey();
    std::optional<int> last;
    for (const QString& name : registry::ValueNames(bootList)) {
        if (name.startsWith(kLaunchPrefix, Qt::CaseInsensitive))
            last = std::max(last.value_or(0), ParseInt32(name.sliced(kLaunchPrefix.size())));
    }
    if (!last || *last > std::numeric_limits<int>::max() - kLaunchStep)
        return false;
    // The entry itself comes last: without it the other two values do nothing.
    const int number = *last + kLaunchStep;
    return registry::WriteNumber(kProfileKey, kLaunchNumberValue, number) &&
           registry::WriteBytes(bootList, DependName(number), kAfterShell) &&
           registry::WriteText(bootList, LaunchName(number), platform::kModulePath);
}

bool LeaveExclusiveMode(CSystemLibrary& adapter, ExclusiveMode mode) {
    switch (mode) {
    case ExclusiveMode::ShellReplacement: return LeaveShellReplacementMode(adapter);
    case ExclusiveMode::Autostart: return LeaveAutostartMode();
    default: return true;
    }
}

void PressPowerKey() {
    constexpr platform::KeyStroke kStrokes[] = {{VK_POWER_OFF}, {VK_POWER_OFF, true}};
    platform::InjectKeys(kStrokes);
}

} // namespace

bool SetExclusiveMode(CSystemLibrary& adapter, ExclusiveMode mode) {
    if (!LeaveExclusiveMode(adapter, ModeInForce()) || !RecordMode(ExclusiveMode::None))
        return false;
    if (mode != ExclusiveMode::ShellReplacement && mode != ExclusiveMode::Autostart)
        return true;
    if (!(mode == ExclusiveMode::Autostart ? EnterAutostartMode()
                                           : EnterShellReplacementMode(adapter)))
        return false;
    if (RecordMode(mode))
        return true;
    // A mode that is not on record could never be left.
    LeaveExclusiveMode(adapter, mode);
    return false;
}

void RestoreShellMode(CSystemLibrary& adapter) {
    const ExclusiveMode mode = ModeInForce();
    if (mode == ExclusiveMode::ShellReplacement || mode == ExclusiveMode::Autostart)
        adapter.EnterShellMode();
}

void ExitOrPowerOff(CSystemLibrary& adapter) {
    switch (ModeInForce()) {
    case ExclusiveMode::None: GetMainFrame()->close(); break;
    case ExclusiveMode::Autostart: PressPowerKey(); break;
    case ExclusiveMode::ShellReplacement:
        if (const int answer = adapter.PowerOff(); answer == kPowerOffByExit)
            GetMainFrame()->close();
        else if (answer == ADAPTER_NOT_HANDLED)
            PressPowerKey();
        break;
    }
}

void ShowSoftKeyboard(bool show) {
    if (!GetDisplayMetrics().keepSoftKeyboard)
        platform::SetSoftKeyboardVisible(show);
}

} // namespace ks
