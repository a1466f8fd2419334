#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// The name by which the PC and the servers know this terminal; by default the device's own.
class CExchangeIdDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_EXCHANGE_ID;
    enum Id { kIdentifierId = kFirstControlId, kDefaultId };

    explicit CExchangeIdDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
    void OnCommand(int id) override;

private:
    void ShowDefault();
};

} // namespace ks
