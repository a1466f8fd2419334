#pragma once

#include "shell/dialogs/password_dialog.h"

namespace ks {

/// Edits the passkey of a Bluetooth device. After a run that gave IDOK, GetPassword is the new one.
class CPasskeyDialog : public CPasswordDialog {
public:
    explicit CPasskeyDialog(QString key);

protected:
    void OnInitDialog() override;
    bool OnKeyDown(int virtualKey) override;

private:
    QString m_key;
};

} // namespace ks
