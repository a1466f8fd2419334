#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// Where the database lies and how often it is saved; can also delete it.
class CStorageSettingsDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_STORAGE_SETTINGS;
    enum Id { kClearId = kFirstControlId, kPathId, kAutoSaveId, kCycleId };

    explicit CStorageSettingsDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    void OnClear();
};

} // namespace ks
