#include "shell/screens/screen_dialog.h"

#include "base/messages.h"
#include "shell/display_metrics.h"
#include "shell/runtime_view.h"

namespace ks {

CScreenDialog::CScreenDialog(CRuntimeView& owner, QString caption, ControlTable controls,
                             int firstFocus)
    : CDialog(&owner, kStandardScreen, std::move(caption), controls), m_owner(owner),
      m_savedFocus(FindControl(firstFocus)) {}

void CScreenDialog::ShowScreen() {
    show();
    raise();
    platform::PostMessage(Handle(), WM_KS_DIALOG_REFRESH);
}

void CScreenDialog::SaveFocus() {
    if (const int id = FocusedControl())
        m_savedFocus = FindControl(id);
}

void CScreenDialog::RestoreFocus() {
    if (!isVisible())
        return;
    if (m_savedFocus && m_savedFocus->isVisible() && m_savedFocus->isEnabled())
        m_savedFocus->setFocus();
    else
        focusNextPrevChild(true);
}

void CScreenDialog::OnMessage(const Message& message) {
    if (message.number != WM_KS_DIALOG_REFRESH)
        CDialog::OnMessage(message);
    else if (!DeferFocus(m_savedFocus))
        RestoreFocus();
}

CSettings& CScreenDialog::Settings() const {
    return m_owner.GetSettings();
}

void CScreenDialog::PostScreenCommand(ScreenCommand command, int returnScreen) {
    SaveFocus();
    // The command of a second tap would be taken for one of the next screen.
    platform::RemoveMessages(Handle(), WM_COMMAND, WM_COMMAND);
    platform::PostMessage(m_owner.Handle(), WM_KS_SCREEN_COMMAND, static_cast<WParam>(command),
                          returnScreen);
}

} // namespace ks
