// The view's built-in screens, and where their commands lead.

#include "base/messages.h"
#include "base/translate.h"
#include "forms/form_wnd.h"
#include "forms/model/form.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"
#include "shell/screens/main_menu_dialog.h"
#include "shell/screens/registry.h"
#include "shell/user_log.h"

#include <algorithm>

namespace ks {

CScreenDialog* CRuntimeView::FindScreen(int screenId) {
    const auto known = std::ranges::find(m_screens, screenId, &CachedScreen::id);
    if (known != m_screens.end())
        return known->dialog.get();
    std::unique_ptr<CScreenDialog> dialog = CreateScreen(screenId, *this);
    if (!dialog)
        return nullptr;
    m_screens.push_back({screenId, std::move(dialog)});
    return m_screens.back().dialog.get();
}

void CRuntimeView::OnScreenCommand(int code, int returnScreen) {
    const int screenId = m_configuration.GetScreenId();
    if (GetCurrentForm()) {
        if (code == SCREEN_CMD_BACK)
            GoToForm(SCREEN_MAIN_MENU);
    } else if (!FindScreen(screenId)) {
        ShowErrorBox(Translate(u"Неизвестная системная форма"));
    } else if (screenId == SCREEN_MAIN_MENU && code == SCREEN_CMD_BACK) {
        ExitOrPowerOff(m_adapter);
    } else if (screenId == SCREEN_MAIN_MENU && code == SCREEN_CMD_RUN) {
        RunConfigurationFromMenu();
    } else if (screenId == SCREEN_EXCHANGE && code == SCREEN_CMD_BACK) {
        DisconnectExchange();
        const bool fromForm = m_previousFormId != kNoForm;
        LeaveScreen(fromForm ? m_previousFormId : SCREEN_MAIN_MENU, fromForm);
    } else if (const std::optional<int> next = FindNextScreen(screenId, code, returnScreen)) {
        LeaveScreen(*next);
    }
}

void CRuntimeView::RunConfigurationFromMenu() {
    m_procedureDepth = 0;
    ApplyLogSettings();
    if (m_logEnabled) {
        m_userLog->DeleteFile();
        m_userLog->WriteRunHeader();
    }
    if (StartConfiguration())
        GetScreen<CMainMenuDialog>().hide();
}

void CRuntimeView::LeaveScreen(int target, bool returning) {
    const int screenId = m_configuration.GetScreenId();
    CScreenDialog& screen = *FindScreen(screenId);
    screen.hide();
    // Better the same screen again than an empty window.
    if (!GoToForm(target, FormSwitch::Switch, returning) &&
        m_configuration.GetScreenId() == screenId)
        screen.ShowScreen();
}

void CRuntimeView::OnSetFocus() {
    // These screens leave the focus where it is.
    constexpr int kScreensKeepingNoFocus[] = {SCREEN_PRINTER_PROPERTIES, SCREEN_ACCESS_SETTINGS,
                                              SCREEN_SERVER_LIST, SCREEN_POLL_SETTINGS,
                                              SCREEN_AUTO_UPDATE};
    const int screenId = m_configuration.GetScreenId();
    if (const CForm* form = GetCurrentForm()) {
        if (form->GetWindow())
            platform::PostMessage(form->GetWindow()->Handle(), WM_KS_FORM_FOCUS);
    } else if (std::ranges::count(kScreensKeepingNoFocus, screenId) == 0) {
        if (CScreenDialog* screen = FindScreen(screenId))
            screen->RestoreFocus();
    }
}

void CRuntimeView::focusInEvent(QFocusEvent* /*event*/) {
    platform::PostMessage(Handle(), WM_SETFOCUS);
}

} // namespace ks
