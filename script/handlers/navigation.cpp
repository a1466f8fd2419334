// Moving between the configuration's forms and the built-in screens.

#include "base/system_library.h"
#include "base/translate.h"
#include "data/db/locked_database.h"
#include "forms/form_wnd.h"
#include "forms/model/form.h"
#include "platform/keys.h"
#include "script/model/command_table.h"
#include "shell/dialogs/password_dialog.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"
#include "shell/screens/main_menu_dialog.h"
#include "shell/user_log.h"

#include <QPointer>

#include <algorithm>

namespace ks {
namespace {

/// The press that closed the password dialog must not reach the form.
constexpr Milliseconds kPasswordPause = 200ms;

} // namespace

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
    // Drops the taps that piled up, which were meant for the old form.
    platform::ProcessPaintEvents();
    if (!CanLeaveCurrentForm(*id, mode))
        return FailSwitch(RESULT_NON_MODAL_FROM_MODAL);
    CScreenDialog* screen = FindScreen(*id);
    CForm* form = IsScreenId(*id) ? nullptr : m_configuration.FindFormById(*id);
    if (!screen && !form)
        return FailSwitch(RESULT_TARGET_FORM_NOT_FOUND);
    if (form && !CanOpenForm(*form, mode))
        return false;

    if (mode != FormSwitch::Modal) {
        if (oldForm && *id != SCREEN_MAIN_MENU) {
            FireFormCloseEvent(*oldForm);
            if (GetLiveForm() != oldForm)
                return true;
            // The list may have had a modal form open.
            m_previousFormId = oldForm->GetId();
        }
        GetTimers().KillAll();
    }
    if (form)
        SwitchToForm(*form, mode, returning);
    else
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

bool CRuntimeView::CanOpenForm(const CForm& form, FormSwitch mode) {
    if ((form.IsModal() && mode != FormSwitch::Close) ||
        (form.GetWindow() && mode == FormSwitch::Modal))
        return FailSwitch(RESULT_FORM_NOT_CLOSED);
    // The configuration may stop while the password is asked for.
    return CheckFormPassword(form) && m_running;
}

bool CRuntimeView::CheckFormPassword(const CForm& form) {
    if (m_configuration.GetScreenId() == SCREEN_EXCHANGE)
        return true;
    QString password = form.Properties().password;
    if (const Result result = m_configuration.GetVariables().SubstituteVariablesInText(password))
        return FailSwitch(result);
    if (password.isEmpty())
        return true;

    CPasswordDialog dialog(
        Format(u"%s\n'%s'", Translate(u"Введите пароль для формы"), form.GetCaption()));
    const int button = dialog.DoModal();
    platform::Sleep(kPasswordPause);
    platform::DrainInputMessages();
    if (button != IDOK)
        return false;
    if (dialog.GetPassword() == password)
        return true;
    if (m_logEnabled)
        m_userLog->LogError(Translate(u"Неверный пароль"));
    return FailSwitch(RESULT_WRONG_PASSWORD);
}

void CRuntimeView::FireFormCloseEvent(const CForm& form) {
    // A list that opens another form would otherwise raise itself without end.
    const CEventHandler* list = form.FindEventHandlers(EventKind::Close);
    if (std::ranges::count(m_runningEvents, list, &CEventRecord::handler) == 0) {
        const QPointer<QWidget> window = list->HasCommands() ? form.GetWindow() : nullptr;
        if (window)
            window->setUpdatesEnabled(false);
        RunFormEvent(form, EventKind::Close);
        if (window)
            window->setUpdatesEnabled(true);
    }
    ClearEventQueue();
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
