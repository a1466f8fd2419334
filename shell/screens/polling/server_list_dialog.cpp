#include "shell/screens/polling/server_list_dialog.h"

#include "shell/runtime_view.h"
#include "shell/screens/polling/poll_settings_dialog.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CServerListDialog::Id;

constexpr ControlSpec kControls[] = {
    {kListId, List, {10, 30, 220, 176}},
    {kAddId, Button, {10, 214, 96, 28}, u"Добавить"},
    {kEditId, Button, {112, 214, 118, 28}, u"Редактировать"},
    {kDeleteId, Button, {10, 248, 220, 28}, u"Удалить"},
    kLoneOkButton,
};

} // namespace

CServerListDialog::CServerListDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Опрашиваемые серверы", kControls) {
    SetColumns(kListId, {{u"сервер", 0}});
}

void CServerListDialog::FillControls() {
    QStringList names;
    for (const PingServerSettings& server : Settings().pingServers)
        names << server.server;
    SetItems(kListId, names);
}

void CServerListDialog::OnCommand(int id) {
    std::vector<PingServerSettings>& servers = Settings().pingServers;
    const int row = GetSelection(kListId);
    const bool selected = row >= 0 && row < std::ssize(servers);
    if (id == kAddId || (id == kEditId && selected)) {
        Owner().GetScreen<CPollSettingsDialog>().SetTarget(id == kAddId ? kNewItem : row);
        PostScreenCommand(SCREEN_CMD_POLL_SETTINGS);
    } else if (id == kDeleteId && selected) {
        servers.erase(servers.begin() + row);
        FillControls();
    } else {
        CSettingsScreen::OnCommand(id);
    }
}

} // namespace ks
