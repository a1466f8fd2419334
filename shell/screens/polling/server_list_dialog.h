#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// The servers that the monitor pings.
class CServerListDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_SERVER_LIST;
    enum Id { kListId = kFirstControlId, kAddId, kEditId, kDeleteId };

    explicit CServerListDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
    void OnCommand(int id) override;
};

} // namespace ks
