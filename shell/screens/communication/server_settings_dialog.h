#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

enum class ServerSettingsMode { Unknown, Exchange, Smtp, Pop3, Printer };

/// A host and its port. Its opener says whose; without one it stores nothing.
class CServerSettingsDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_SERVER_SETTINGS;
    enum Id { kHostId = kFirstControlId, kPortId };

    explicit CServerSettingsDialog(CRuntimeView& owner);

    void SetMode(ServerSettingsMode mode) { m_mode = mode; }

protected:
    void FillControls() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void BindEndpoint(QString& host, int32_t& port);
    void SplitPrinterAddress();

    ServerSettingsMode m_mode = ServerSettingsMode::Unknown;
    /// The settings keep these two as one text.
    QString m_printerHost;
    int32_t m_printerPort = 0;
};

} // namespace ks
