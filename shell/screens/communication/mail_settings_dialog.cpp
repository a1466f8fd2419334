#include "shell/screens/communication/mail_settings_dialog.h"

#include "comm/mail/mail_client.h"
#include "shell/runtime_view.h"
#include "shell/screens/communication/account_dialog.h"
#include "shell/screens/communication/server_settings_dialog.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CMailSettingsDialog::Id;

constexpr ControlSpec kControls[] = {
    {kStaticId, Group, {10, 26, 220, 122}, u"Параметры отправки"},
    {kStaticId, Label, {18, 50, 204, 18}, u"Имя", u":"},
    {kNameId, Edit, {18, 68, 204, 24}},
    {kStaticId, Label, {18, 97, 204, 18}, u"Адрес", u":"},
    {kAddressId, Edit, {18, 115, 204, 24}},
    {kAccountId, Button, {10, 156, 220, 28}, u"Авторизация"},
    {kSmtpId, Button, {10, 190, 106, 28}, u"SMTP сервер"},
    {kPop3Id, Button, {124, 190, 106, 28}, u"POP3 сервер"},
    FieldLabel(226, u"Соединение"),
    {kConnectionId, ComboBox, {10, 244, 220, 24}},
    kLoneOkButton,
};

} // namespace

CMailSettingsDialog::CMailSettingsDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Параметры почты", kControls) {}

void CMailSettingsDialog::FillControls() {
    MailSettings& mail = Settings().mail;
    BindText(kNameId, mail.currentName);
    BindText(kAddressId, mail.currentAddr);

    QStringList connections = CMailClient::ListConnections();
    connections.prepend(MailSettings().connection);
    if (!connections.contains(mail.connection))
        connections.prepend(mail.connection);
    SetItems(kConnectionId, connections);
    SetSelection(kConnectionId, static_cast<int>(connections.indexOf(mail.connection)));
}

void CMailSettingsDialog::OnCommand(int id) {
    if (id == kAccountId) {
        Owner().GetScreen<CAccountDialog>().SetMode(AccountMode::Mail);
        StoreAndPost(SCREEN_CMD_ACCOUNT);
    } else if (id == kSmtpId || id == kPop3Id) {
        Owner().GetScreen<CServerSettingsDialog>().SetMode(
            id == kSmtpId ? ServerSettingsMode::Smtp : ServerSettingsMode::Pop3);
        StoreAndPost(SCREEN_CMD_SERVER);
    } else {
        CSettingsScreen::OnCommand(id);
    }
}

void CMailSettingsDialog::OnOK() {
    StoreAndPost(SCREEN_CMD_BACK);
}

void CMailSettingsDialog::StoreAndPost(ScreenCommand command) {
    StoreControls();
    Settings().mail.connection = GetText(kConnectionId);
    PostScreenCommand(command);
}

} // namespace ks
