#include "shell/screens/settings/settings_menu_dialog.h"

#include "base/system_library.h"
#include "base/translate.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/display_metrics.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"
#include "shell/screens/settings/choices.h"

#include <utility>

namespace ks {
namespace {

using enum ControlKind;
using enum CSettingsMenuDialog::Id;

constexpr ControlSpec kControls[] = {
    {kPrevId, Button, {10, 28, 64, 26}, u"<"},
    {kPageId, CenteredLabel, {74, 28, 92, 26}},
    {kNextId, Button, {166, 28, 64, 26}, u">"},
    {kItem1Id, Button, {10, 60, 220, 28}},
    {kItem2Id, Button, {10, 91, 220, 28}},
    {kItem3Id, Button, {10, 122, 220, 28}},
    {kItem4Id, Button, {10, 153, 220, 28}},
    FieldLabel(186, u"Режим работы"),
    {kModeId, ComboBox, {10, 204, 220, 24}},
    {kHideKeyboardId, CheckBox, {10, 232, 220, 22}, u"Не показать клавиатуру"},
    {kLogId, CheckBox, {10, 255, 220, 22}, u"Вести лог"},
    kLoneOkButton,
};

constexpr int kItemGap = 3;

struct SettingsMenuItem {
    QStringView text;
    ScreenCommand command;
};

constexpr SettingsMenuItem kItems[] = {
    {u"Обмен", SCREEN_CMD_EXCHANGE_SETTINGS},
    {u"БД", SCREEN_CMD_STORAGE},
    {u"Шаблоны ШК", SCREEN_CMD_TEMPLATES},
    {u"Принтер", SCREEN_CMD_PRINTER},
    {u"Доступ", SCREEN_CMD_ACCESS},
    {u"Монитор серверов", SCREEN_CMD_SERVER_LIST},
    {u"Авт. обнов. конф.", SCREEN_CMD_AUTO_UPDATE},
};

struct StartupModeRow {
    QStringView text;
    ExclusiveMode mode;
};

constexpr StartupModeRow kModes[] = {
    {u"обычный", ExclusiveMode::None},
    {u"эмуляция монопольного", ExclusiveMode::Autostart},
};

/// True when the user wants the reboot that puts the mode in force.
bool ApplyStartupMode(CSystemLibrary& adapter, ExclusiveMode mode) {
    if (!SetExclusiveMode(adapter, mode)) {
        ShowErrorBox(Translate(u"Ошибка изменения режима запуска"));
        return false;
    }
    return ShowMessageBoxCaptioned(
               Translate(u"Изменился режим запуска KS. Перезагрузить терминал?"),
               Translate(u"Подтверждение"), MB_YESNO | MB_ICONWARNING) == IDYES;
}

} // namespace

CSettingsMenuDialog::CSettingsMenuDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Настройки", kControls),
      m_menu(*this, kPageId, {kItem1Id, kItem2Id, kItem3Id, kItem4Id}, TranslatedTexts(kItems)) {
    StackControls({kItem1Id, kItem2Id, kItem3Id, kItem4Id},
                  GetDisplayMetrics().Scale({0, 0, 1, kItemGap}).height());
    SetItems(kModeId, TranslatedTexts(kModes));
}

void CSettingsMenuDialog::FillControls() {
    CommonSettings& common = Settings().common;
    SetSelection(kModeId,
                 FindRow(kModes, ExclusiveMode{common.explorerMode}, &StartupModeRow::mode));
    BindSwitch(kHideKeyboardId, common.hideKeyboard);
    BindSwitch(kLogId, common.logUserFunctions);
    m_menu.Refresh();
}

void CSettingsMenuDialog::OnCommand(int id) {
    if (id == kPrevId)
        m_menu.PrevPage();
    else if (id == kNextId)
        m_menu.NextPage();
    else if (const std::optional<int> item = m_menu.ButtonToItem(id))
        PostScreenCommand(kItems[*item].command);
    else
        CSettingsScreen::OnCommand(id);
}

void CSettingsMenuDialog::OnOK() {
    const int row = GetSelection(kModeId);
    if (row < 0)
        return;
    const auto mode = static_cast<uint8_t>(kModes[row].mode);
    const bool modeChanged = std::exchange(Settings().common.explorerMode, mode) != mode;
    StoreControls();
    if (!Owner().SaveSettings())
        ShowErrorBox(Translate(u"Настройки не сохранены. Нет места или доступа к файлу"));

    if (modeChanged && ApplyStartupMode(Owner().GetSystemLibrary(), kModes[row].mode))
        Owner().GetSystemLibrary().RebootDevice();
    else
        PostScreenCommand(SCREEN_CMD_BACK);
}

} // namespace ks
