// The message boxes of the commands Сообщение and СообщениеРасширенное.

#include "shell/runtime_view.h"

#include "base/numbers.h"
#include "base/translate.h"
#include "forms/model/form.h"
#include "platform/ui/desktop.h"
#include "script/handlers/command_call.h"
#include "shell/dialogs/message_dialog.h"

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
    const int button = [&box] {
        // The soft keyboard stays hidden while the box is up.
        const platform::CSoftKeyboardBlock keyboardHidden;
        return RunModalDialog(box);
    }();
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

} // namespace ks
