#include "shell/screens/communication/exchange_settings_dialog.h"

#include "base/translate.h"
#include "comm/exchange/bluetooth_manager.h"
#include "comm/exchange/channel.h"
#include "platform/literals.h"
#include "shell/runtime_view.h"
#include "shell/screens/communication/account_dialog.h"
#include "shell/screens/communication/device_choice_dialog.h"
#include "shell/screens/communication/server_settings_dialog.h"

#include <QLabel>

namespace ks {
namespace {

using enum ControlKind;
using enum CExchangeSettingsDialog::Id;

constexpr ControlSpec kControls[] = {
    {kMailId, Button, {10, 30, 220, 28}, u"Электронная почта"},
    {kAccountId, Button, {10, 64, 220, 28}, u"Учетная запись"},
    {kIdentifierId, Button, {10, 98, 220, 28}, u"ID для обмена"},
    FieldLabel(138, u"Интерфейс", {}),
    {kInterfaceId, ComboBox, {10, 156, 174, 24}},
    {kChooseHostId, Button, {190, 156, 40, 24}, u"..."},
    {kHostLineId, Label, {10, 188, 220, 90}},
    kLoneOkButton,
};

/// "NONE" comes first.
QStringList ListInterfaces(const PortAliases& ports, CBluetoothRadio& radio) {
    QStringList names;
    for (const PortAliasEntry& port : ports) {
        if (port.alias.startsWith(u"COM") || port.alias.startsWith(u"IRDA") ||
            port.alias.startsWith(u"USB"))
            names << port.alias;
    }
    names.sort();
    names.prepend(u"NONE"_s);
    if (radio.IsAvailable())
        names << kBluetoothPort.toString();
    names << kTcpPort.toString();
    return names;
}

int FindInterface(const QStringList& names, const QString& portName) {
    for (int row = 1; row < names.size() && !portName.isEmpty(); ++row) {
        if (names[row].startsWith(portName, Qt::CaseInsensitive))
            return row;
    }
    return 0;
}

/// Empty while none has been chosen.
QString DescribeHost(const CommunicationSettings& link) {
    if (link.portName == kBluetoothPort)
        return link.btHost.isEmpty() ? link.btAddr : link.btHost;
    return link.tcpHost.isEmpty() ? QString() : Format(u"%s:%04i", link.tcpHost, link.tcpPort);
}

} // namespace

CExchangeSettingsDialog::CExchangeSettingsDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Обмен", kControls) {
    Control<QLabel>(kHostLineId).setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CExchangeSettingsDialog::FillControls() {
    const QStringList names =
        ListInterfaces(Owner().GetPortAliases(), Owner().GetBluetoothManager().GetRadio());
    SetItems(kInterfaceId, names);
    SetSelection(kInterfaceId, FindInterface(names, Settings().communication.portName));
    ShowPortText();
}

void CExchangeSettingsDialog::ShowPortText() {
    const CommunicationSettings& link = Settings().communication;
    const bool needsHost = link.portName == kBluetoothPort || link.portName == kTcpPort;
    EnableControl(kChooseHostId, needsHost);
    ShowControl(kHostLineId, needsHost);
    const QString host = DescribeHost(link);
    SetText(kHostLineId, host.isEmpty() ? Translate(u"Хост не определен")
                                        : Format(u"%s: %s", Translate(u"Хост"), host));
}

void CExchangeSettingsDialog::OnCommand(int id) {
    switch (id) {
    case kMailId: PostScreenCommand(SCREEN_CMD_MAIL); break;
    case kAccountId:
        Owner().GetScreen<CAccountDialog>().SetMode(AccountMode::NetworkShare);
        PostScreenCommand(SCREEN_CMD_ACCOUNT);
        break;
    case kIdentifierId: PostScreenCommand(SCREEN_CMD_EXCHANGE_ID); break;
    case kInterfaceId:
        Settings().communication.portName = GetText(kInterfaceId);
        ShowPortText();
        break;
    case kChooseHostId: OnChooseHost(); break;
    default: CSettingsScreen::OnCommand(id);
    }
}

void CExchangeSettingsDialog::OnChooseHost() {
    const QString port = GetText(kInterfaceId);
    if (port == kBluetoothPort) {
        Owner().GetScreen<CDeviceChoiceDialog>().SetMode(DeviceChoiceMode::Exchange);
        PostScreenCommand(SCREEN_CMD_CHOOSE_DEVICE);
    } else if (port == kTcpPort) {
        Owner().GetScreen<CServerSettingsDialog>().SetMode(ServerSettingsMode::Exchange);
        PostScreenCommand(SCREEN_CMD_TCP_HOST);
    }
}

} // namespace ks
