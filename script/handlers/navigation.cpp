// Moving between the configuration's forms and the built-in screens.

#include "base/system_library.h"
#include "data/db/locked_database.h"
#include "forms/model/form.h"
#include "script/model/command_table.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"
#include "shell/screens/main_menu_dialog.h"

namespace ks {

bool CRuntimeView::GoToForm(int target, FormSwitch mode, bool returning) {
    const auto hold = m_configuration.GetReleaseQueue().Hold();
    const CForm* oldForm = GetCurrentForm();
    m_previousFormId = oldForm ? oldForm->GetId() : kNoForm;
    if (returning && m_database) {
        m_database->ResumeAutoSave();
        m_database->ResetChangeCount();
    }
    if (mode == FormSwitch::Switch && target == kPreviousForm && oldForm && oldForm->IsModal())
        mode = FormSwitch::Close;

    const std::optional<int> id = ResolveTarget(target);
    if (!id)
        return false;
    if (!CanLeaveCurrentForm(*id, mode))
        return FailSwitch(RESULT_NON_MODAL_FROM_MODAL);
    CScreenDialog* screen = FindScreen(*id);
    if (!screen)
        return FailSwitch(RESULT_TARGET_FORM_NOT_FOUND);

    if (mode != FormSwitch::Modal)
        GetTimers().KillAll();
    SwitchToBuiltInScreen(*screen, *id);
    return true;
}

std::optional<int> CRuntimeView::ResolveTarget(int target) {
    if (const CForm* form = GetCurrentForm(); form && target == kPreviousForm)
        target = form->GetReturnTarget() < 0 ? SCREEN_MAIN_MENU : form->GetReturnTarget();
    if (target >= 0 && target != SCREEN_START_FORM)
        return target;
    if (const CForm* startForm = m_configuration.FindStartForm(); startForm && target >= 0)
        return startForm->GetId();
    FailSwitch(target < 0 ? RESULT_TARGET_FORM_NOT_FOUND : RESULT_NO_START_FORM);
    return std::nullopt;
}

// A modal form is left only by closing it, or by ПереходСистемноеМеню.
bool CRuntimeView::CanLeaveCurrentForm(int target, FormSwitch mode) {
    const CForm* form = GetCurrentForm();
    return !form || !form->IsModal() ||
           m_scriptState.GetError().location.commandId == COMMAND_GO_TO_SYSTEM_MENU ||
           (mode != FormSwitch::Switch && target != SCREEN_EXCHANGE);
}

bool CRuntimeView::FailSwitch(Result code) {
    m_scriptState.GetError().code = code;
    return false;
}

void CRuntimeView::SwitchToBuiltInScreen(CScreenDialog& screen, int screenId) {
    if (screenId == SCREEN_MAIN_MENU)
        ShowMainMenuScreen();
    else if (screenId == SCREEN_EXCHANGE)
        ShowExchangeScreen();
    else
        ShowBuiltInScreen(screen, screenId);
}

void CRuntimeView::ShowBuiltInScreen(CScreenDialog& screen, int screenId) {
    m_previousFormId = kNoForm;
    HideForm(GetCurrentForm());
    m_configuration.SetScreenId(screenId);
    m_configuration.SetCurrentForm(nullptr);
    screen.ShowScreen();
    DisconnectExchange();
}

void CRuntimeView::ShowMainMenuScreen() {
    m_running = false;
    HideForm(GetCurrentForm());
    m_refreshSuppressed = false;
    StopConfiguration();
    m_configuration.SetCurrentForm(nullptr);
    ShowSoftKeyboard(false);
    m_adapter.ScanDisable();
    m_adapter.ScanClose();
    ClearEventQueue();
    ShowBuiltInScreen(GetScreen<CMainMenuDialog>(), SCREEN_MAIN_MENU);
}

} // namespace ks
