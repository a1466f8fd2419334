#include "shell/dialogs/password_dialog.h"

#include "base/translate.h"
#include "platform/keys.h"

namespace ks {
namespace {

using enum ControlKind;

constexpr ControlSpec kControls[] = {
    {CPasswordDialog::kPromptId, Label, {10, 24, 200, 46}},
    {CPasswordDialog::kEntryId, KeyboardEdit, {10, 72, 200, 24}},
    {CPasswordDialog::kShowId, CheckBox, {10, 102, 200, 22}, u"Показать пароль"},
    {IDOK, DefaultButton, {10, 132, 96, 28}, u"ОК"},
    {IDCANCEL, Button, {114, 132, 96, 28}, u"Отмена"},
};

} // namespace

CPasswordDialog::CPasswordDialog(const QString& prompt)
    : CDialog(nullptr, {220, 170}, Translate(u"Ввод пароля"), kControls) {
    SetText(kPromptId, prompt);
}

void CPasswordDialog::OnInitDialog() {
    SetText(kEntryId, {});
    SetChecked(kShowId, false);
    SetMasked(kEntryId, true);
}

void CPasswordDialog::OnCommand(int id) {
    if (id == kShowId)
        SetMasked(kEntryId, !IsChecked(kShowId));
    else
        EndDialog(id);
}

// Enter confirms from every control, so that it never ticks "Показать пароль" or cancels.
bool CPasswordDialog::OnKeyDown(int virtualKey) {
    if (virtualKey == VK_RETURN)
        EndDialog(IDOK);
    else if (virtualKey == VK_ESCAPE)
        EndDialog(IDCANCEL);
    else
        return false;
    return true;
}

} // namespace ks
