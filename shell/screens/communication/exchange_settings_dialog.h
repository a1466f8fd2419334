#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// How the terminal reaches the PC. A chosen interface is in force at once, without "ОК".
class CExchangeSettingsDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_EXCHANGE_SETTINGS;
    enum Id {
        kMailId = kFirstControlId,
        kAccountId,
        kIdentifierId,
        kInterfaceId,
        kChooseHostId,
        kHostLineId
    };

    explicit CExchangeSettingsDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
    void OnCommand(int id) override;

private:
    void ShowPortText();
    void OnChooseHost();
};

} // namespace ks
