// Signals, the soft keyboard, other programs and the restart.

#include "shell/runtime_view.h"

#include "base/system_library.h"
#include "platform/process.h"
#include "platform/ui/desktop.h"
#include "script/handlers/command_call.h"
#include "script/handlers/signal_sounds.h"
#include "shell/kiosk.h"

namespace ks {

bool CRuntimeView::CmdSound(CCommandCall& call) {
    PlaySignal(call.Int(0));
    return true;
}

bool CRuntimeView::CmdBeep(CCommandCall& call) {
    enum { kFrequency, kDuration, kVolume };
    m_adapter.Beep(call.Int(kVolume), call.Int(kFrequency), call.Int(kDuration));
    return true;
}

bool CRuntimeView::CmdVibrate(CCommandCall& call) {
    int duration = 0;
    if (!call.Read(0, duration))
        return false;
    m_adapter.Vibrate(duration);
    return true;
}

bool CRuntimeView::CmdShowKeyboard(CCommandCall& call) {
    // Configurations store either number for the toggle.
    enum { kShow, kHide, kToggle, kNamedToggle };
    const bool visible = platform::IsSoftKeyboardVisible();
    const int action = call.Int(0);
    if (action == (visible ? kHide : kShow) || action == kToggle || action == kNamedToggle)
        ShowSoftKeyboard(!visible);
    return true;
}

bool CRuntimeView::CmdRunApplication(CCommandCall& call) {
    QString application = call.Literal(0);
    QString parameters = call.Literal(1);
    return call.Substitute(application) && call.Substitute(parameters) &&
           call.Check(platform::RunApplication(application, parameters, /*wait=*/false));
}

bool CRuntimeView::CmdReboot(CCommandCall&) {
    m_adapter.RebootDevice();
    return true;
}

} // namespace ks
