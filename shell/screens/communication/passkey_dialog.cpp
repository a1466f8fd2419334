#include "shell/screens/communication/passkey_dialog.h"

#include "base/translate.h"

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

} // namespace ks
