// Messages, signals, the soft keyboard, other programs and the restart.

#include "shell/runtime_view.h"

#include "base/numbers.h"
#include "base/system_library.h"
#include "base/translate.h"
#include "forms/model/form.h"
#include "platform/process.h"
#include "platform/ui/desktop.h"
#include "script/handlers/command_call.h"
#include "script/handlers/signal_sounds.h"
#include "shell/dialogs/message_dialog.h"
#include "shell/kiosk.h"

#include <algorithm>

namespace ks {
namespace {

constexpr int kNoVariable = -1;

/// The variable receives the index of the pressed button, or -1 when the box closed by itself.
bool ShowScriptMessageBox(CRuntimeView& view, const CCommandCall& call, CMessageDialog::Setup setup,
                          int variableId) {
    const auto hasFormWindow = [&view] {
        return view.GetCurrentForm() && view.GetCurrentForm()->GetWindow();
    };
    if (!hasFormWindow())
        return call.Fail(RESULT_TARGET_FORM_NOT_FOUND);
    if (!call.Substitute(setup.text))
        return false;

    CConfiguration& configuration = view.GetConfiguration();
    CComponent* focused = configuration.GetFocusedComponent();
    CMessageDialog box(setup);
    view.GetTimers().StopAll();
    const int button = RunModalDialog(box);
    view.GetTimers().RestartAll();
    if (!hasFormWindow())
        return call.Fail(RESULT_FATAL_ERROR);
    configuration.SetFocusedComponent(focused);

    if (variableId != kNoVariable) {
        const QString answer = Int64ToText(button);
        call.LogValue(u"Переменная", answer);
        configuration.GetVariables().Get(variableId).value = answer;
    }
    return true;
}

} // namespace

bool CRuntimeView::CmdMessage(CCommandCall& call) {
    const CMessageDialog::Setup setup{.caption = Translate(u"Информация"),
                                      .text = call.Literal(0),
                                      .buttons = Translate(u"ОК"),
                                      .icon = MessageIcon::Information};
    return ShowScriptMessageBox(*this, call, setup, kNoVariable);
}

bool CRuntimeView::CmdMessageExtended(CCommandCall& call) {
    enum { kCaption, kText, kButtons, kIcon, kDelay, kVariable };
    const CMessageDialog::Setup setup{.caption = call.Literal(kCaption),
                                      .text = call.Literal(kText),
                                      .buttons = call.Literal(kButtons),
                                      .icon = call.Choice<MessageIcon>(kIcon),
                                      .timeoutSeconds = std::max(call.Int(kDelay), 0)};
    return ShowScriptMessageBox(*this, call, setup, call.Int(kVariable));
}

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
