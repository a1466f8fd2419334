#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// The sender of mail and the dial-up connection. Every button stores them.
class CMailSettingsDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_MAIL_SETTINGS;
    enum Id { kNameId = kFirstControlId, kAddressId, kAccountId, kSmtpId, kPop3Id, kConnectionId };

    explicit CMailSettingsDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    void StoreAndPost(ScreenCommand command);
};

} // namespace ks
