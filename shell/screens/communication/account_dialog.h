#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

enum class AccountMode { NetworkShare, Mail };

/// A login and its password. Its opener says whose.
class CAccountDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_ACCOUNT;
    enum Id { kLoginId = kFirstControlId, kPasswordId, kShowId };

    explicit CAccountDialog(CRuntimeView& owner);

    void SetMode(AccountMode mode) { m_mode = mode; }

protected:
    void FillControls() override;
    void OnOK() override;

private:
    AccountMode m_mode = AccountMode::NetworkShare;
};

} // namespace ks
