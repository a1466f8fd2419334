#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// The passwords that the main menu asks before the settings and before loading a configuration.
class CAccessSettingsDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_ACCESS_SETTINGS;
    enum Id { kSettingsId = kFirstControlId, kConfigId, kShowId };

    explicit CAccessSettingsDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
};

} // namespace ks
