#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// Where a running configuration looks for its next version.
class CAutoUpdateDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_AUTO_UPDATE;
    enum Id { kFileId = kFirstControlId, kEnabledId, kAllowCancelId };

    explicit CAutoUpdateDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
};

} // namespace ks
