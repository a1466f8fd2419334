#pragma once

#include "base/settings/settings.h"
#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// One of the servers that the monitor pings.
class CPollSettingsDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_POLL_SETTINGS;
    enum Id { kServerId = kFirstControlId, kTimeoutId, kDataSizeId };

    explicit CPollSettingsDialog(CRuntimeView& owner);

    /// The server's place in the list, or kNewItem.
    void SetTarget(int index) { m_target = index; }

protected:
    void FillControls() override;
    void OnOK() override;

private:
    [[nodiscard]] PingServerSettings* FindTarget() const;

    int m_target = kNewItem;
    PingServerSettings m_server;
};

} // namespace ks
