#include "shell/screens/communication/passkey_dialog.h"

#include "base/translate.h"
#include "platform/keys.h"

#include <utility>

namespace ks {
namespace {

constexpr int kMaxKeyLength = 32;

} // namespace

CPasskeyDialog::CPasskeyDialog(QString key)
    : CPasswordDialog(Translate(u"Ключ") + u':'), m_key(std::move(key)) {
    SetCaption(Translate(u"Ввод ключа"));
}

void CPasskeyDialog::OnInitDialog() {
    CPasswordDialog::OnInitDialog();
    SetEditText(kEntryId, m_key, kMaxKeyLength);
    FocusControl(kEntryId);
}

// Here Enter presses the focused control, as in other dialogs: only in the entry does it confirm.
bool CPasskeyDialog::OnKeyDown(int virtualKey) {
    return virtualKey != VK_RETURN && CPasswordDialog::OnKeyDown(virtualKey);
}

} // namespace ks
