#include "shell/screens/settings/storage_settings_dialog.h"

#include "base/paths.h"
#include "base/settings/ini_file.h"
#include "base/settings/settings.h"
#include "base/translate.h"
#include "data/db/dict_database.h"
#include "platform/errors.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/screens/settings/choices.h"

#include <algorithm>

namespace ks {
namespace {

using enum ControlKind;
using enum CStorageSettingsDialog::Id;

constexpr ControlSpec kControls[] = {
    {kClearId, Button, {10, 30, 220, 28}, u"Очистить"},
    FieldLabel(70, u"Путь"),
    {kPathId, Edit, {10, 88, 220, 24}},
    FieldLabel(120, u"Автосохр."),
    {kAutoSaveId, ComboBox, {10, 138, 220, 24}},
    {kCycleId, CheckBox, {10, 172, 220, 22}, u"Зациклить справочники"},
    kLoneOkButton,
};

constexpr int kMaxPathLength = 260;

struct AutoSaveChoice {
    QStringView text;
    int32_t lowest; ///< The thresholds that are shown as this choice.
    int32_t highest;
    uint32_t stored;
};

constexpr AutoSaveChoice kAutoSaveChoices[] = {
    {u"Никогда", INT32_MIN, 0, 0},
    {u"Редко", 11, INT32_MAX, 100},
    {u"Часто", 1, 10, 10},
};

int AutoSaveIndex(uint32_t autoFlush) {
    const auto value = static_cast<int32_t>(autoFlush);
    return FindRow(kAutoSaveChoices, true, [value](const AutoSaveChoice& choice) {
        return value >= choice.lowest && value <= choice.highest;
    });
}

/// A path that was only typed must never decide which database is deleted.
QString SavedDatabaseFolder() {
    return CIniFile::Load(GetSettingsFilePath())
        .value_or(CIniFile())
        .GetString(u"Database", u"Path", DatabaseSettings().path);
}

QString RemovalErrorText(SystemError error) {
    if (error == ERROR_ACCESS_DENIED)
        return Translate(u"Отказано в доступе.");
    const QString text = Translate(u"Невозможно удалить базу данных.");
    const char16_t* reason = platform::SystemErrorText(error);
    return reason ? text + u'\n' + QString::fromUtf16(reason) : text;
}

} // namespace

CStorageSettingsDialog::CStorageSettingsDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"БД", kControls) {
    SetItems(kAutoSaveId, TranslatedTexts(kAutoSaveChoices));
}

void CStorageSettingsDialog::FillControls() {
    DatabaseSettings& database = Settings().database;
    BindText(kPathId, database.path, kMaxPathLength);
    SetSelection(kAutoSaveId, AutoSaveIndex(database.autoFlush));
    SetChecked(kCycleId, database.cycleTable != 0);
}

void CStorageSettingsDialog::OnCommand(int id) {
    if (id == kClearId)
        OnClear();
    else if (id == kCycleId)
        Settings().database.cycleTable = IsChecked(kCycleId);
    else
        CSettingsScreen::OnCommand(id);
}

void CStorageSettingsDialog::OnOK() {
    // A threshold that was written into the file by hand stays until another choice is made.
    uint32_t& autoFlush = Settings().database.autoFlush;
    if (const int row = GetSelection(kAutoSaveId); row != AutoSaveIndex(autoFlush))
        autoFlush = kAutoSaveChoices[row].stored;
    CSettingsScreen::OnOK();
}

void CStorageSettingsDialog::OnClear() {
    if (ShowMessageBoxCaptioned(Translate(u"Очистить все справочники. Продолжить?"),
                                Translate(u"Подтверждение"), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (const Result error = CDictDatabase::RemoveFiles(SavedDatabaseFolder()))
        ShowMessageBox(RemovalErrorText(error));
    else
        ShowMessageBoxCaptioned(Translate(u"Очистка справочников завершена"),
                                Translate(u"Информация"), MB_ICONINFORMATION);
    FocusControl(kClearId);
}

} // namespace ks
