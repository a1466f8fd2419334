#include "shell/screens/settings/settings_screen.h"

#include "base/text.h"
#include "base/translate.h"
#include "shell/dialogs/message_boxes.h"

#include <utility>

namespace ks {

CSettingsScreen::CSettingsScreen(CRuntimeView& owner, QStringView caption, ControlTable controls,
                                 int firstFocus)
    : CScreenDialog(owner, Translate(caption), controls, firstFocus) {}

void CSettingsScreen::ShowScreen() {
    CScreenDialog::ShowScreen();
    m_writers.clear();
    FillControls();
}

void CSettingsScreen::OnOK() {
    StoreControls();
    PostScreenCommand(SCREEN_CMD_BACK);
}

void CSettingsScreen::OnCancel() {
    PostScreenCommand(SCREEN_CMD_BACK);
}

void CSettingsScreen::OnCommand(int id) {
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
    else if (id == m_showSecretsId)
        MaskSecrets();
}

void CSettingsScreen::BindText(int id, QString& value, int maxLength) {
    SetEditText(id, value, maxLength);
    m_writers.push_back([this, id, &value] { value = GetText(id); });
}

void CSettingsScreen::BindTrimmedText(int id, QString& value) {
    SetEditText(id, value);
    m_writers.push_back([this, id, &value] { value = TrimW(GetText(id)); });
}

void CSettingsScreen::BindSecrets(int showId, std::vector<int> editIds) {
    m_showSecretsId = showId;
    m_secretIds = std::move(editIds);
    SetChecked(showId, false);
    MaskSecrets();
}

void CSettingsScreen::MaskSecrets() {
    for (const int id : m_secretIds)
        SetMasked(id, !IsChecked(m_showSecretsId));
}

void CSettingsScreen::StoreControls() {
    for (const auto& write : m_writers)
        write();
}

bool CSettingsScreen::Refuse(int id, QStringView text) {
    ShowMessageBox(Translate(text));
    FocusControl(id);
    return false;
}

void CSettingsScreen::StartFocusAt(int id) {
    FocusControl(id);
    SaveFocus();
}

} // namespace ks
