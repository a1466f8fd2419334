#include "shell/screens/main_menu_dialog.h"

#include "base/settings/settings.h"
#include "base/translate.h"
#include "base/version.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/dialogs/password_dialog.h"
#include "shell/display_metrics.h"

#include <utility>

namespace ks {
namespace {

using enum ControlKind;
using Menu = CMainMenuDialog;

// The buttons are stacked from the first, so that their gaps are equal on any screen.
constexpr QRect kFirstButton{10, 36, 220, 44};
constexpr int kButtonGap = 12;
constexpr ControlSpec kControls[] = {
    {Menu::kRunId, Button, kFirstButton, u"Запуск конфигурации"},
    {Menu::kLoadId, Button, kFirstButton, u"Загрузка конфигурации"},
    {Menu::kSettingsId, Button, kFirstButton, u"Настройки", u"..."},
    {Menu::kAboutId, Button, kFirstButton, u"О программе", u"..."},
    {Menu::kExitId, Button, kFirstButton},
};

bool AskPassword(const QString& password) {
    if (password.isEmpty())
        return true;
    CPasswordDialog dialog(Translate(u"Пароль") + u':');
    if (dialog.DoModal() != IDOK)
        return false;
    if (dialog.GetPassword() == password)
        return true;
    ShowErrorBox(Translate(u"Неверный пароль!"));
    return false;
}

} // namespace

CMainMenuDialog::CMainMenuDialog(CRuntimeView& owner)
    : CScreenDialog(owner, kProductName.toString(), kControls, kRunId) {
    StackControls({kRunId, kLoadId, kSettingsId, kAboutId, kExitId},
                  GetDisplayMetrics().Scale({0, 0, 1, kButtonGap}).height());
}

void CMainMenuDialog::ShowScreen() {
    if (std::exchange(m_exitRequested, false)) {
        PostScreenCommand(SCREEN_CMD_BACK);
        return;
    }
    CScreenDialog::ShowScreen();
    SetText(kExitId,
            Settings().common.explorerMode ? Translate(u"Выключение") : Translate(u"Выход"));
}

void CMainMenuDialog::OnCommand(int id) {
    const CommonSettings& settings = Settings().common;
    if (id == kRunId)
        PostScreenCommand(SCREEN_CMD_RUN);
    else if (id == kLoadId && AskPassword(settings.cfgLoadPassword))
        PostScreenCommand(SCREEN_CMD_LOAD);
    else if (id == kSettingsId && AskPassword(settings.settingsPassword))
        PostScreenCommand(SCREEN_CMD_SETTINGS);
    else if (id == kAboutId)
        PostScreenCommand(SCREEN_CMD_ABOUT);
    else if (id == kExitId)
        PostScreenCommand(SCREEN_CMD_BACK);
}

} // namespace ks
