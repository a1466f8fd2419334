#include "shell/screens/polling/poll_settings_dialog.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CPollSettingsDialog::Id;

constexpr ControlSpec kControls[] = {
    FieldLabel(30, u"Сервер"),
    {kServerId, Edit, {10, 48, 220, 24}},
    FieldLabel(80, u"Таймаут"),
    {kTimeoutId, Edit, {10, 98, 106, 24}},
    FieldLabel(130, u"Размер пакета"),
    {kDataSizeId, Edit, {10, 148, 106, 24}},
    kOkButton,
    kCancelButton,
};

} // namespace

CPollSettingsDialog::CPollSettingsDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Настройки опроса", kControls) {}

void CPollSettingsDialog::FillControls() {
    const PingServerSettings* target = FindTarget();
    m_server = target ? *target : PingServerSettings();
    BindText(kServerId, m_server.server);
    BindNumber(kTimeoutId, m_server.timeout);
    BindNumber(kDataSizeId, m_server.dataSize);
}

void CPollSettingsDialog::OnOK() {
    StoreControls();
    if (PingServerSettings* target = FindTarget())
        *target = m_server;
    else
        Settings().pingServers.push_back(m_server);
    PostScreenCommand(SCREEN_CMD_BACK);
}

PingServerSettings* CPollSettingsDialog::FindTarget() const {
    std::vector<PingServerSettings>& servers = Settings().pingServers;
    return m_target >= 0 && m_target < std::ssize(servers) ? &servers[m_target] : nullptr;
}

} // namespace ks
