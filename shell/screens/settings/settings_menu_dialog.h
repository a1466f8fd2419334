#pragma once

#include "shell/screens/settings/button_menu.h"
#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// Leads to the other settings screens. Its "ОК" is the only way out of them, and saves the file.
class CSettingsMenuDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_SETTINGS;
    enum Id {
        kPrevId = kFirstControlId,
        kPageId,
        kNextId,
        kItem1Id,
        kItem2Id,
        kItem3Id,
        kItem4Id,
        kModeId,
        kHideKeyboardId,
        kLogId
    };

    explicit CSettingsMenuDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    CButtonMenu m_menu;
};

} // namespace ks
