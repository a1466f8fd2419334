#include "shell/screens/communication/server_settings_dialog.h"

#include "base/settings/settings.h"
#include "base/text.h"
#include "base/translate.h"

#include <algorithm>

namespace ks {
namespace {

using enum ControlKind;
using enum CServerSettingsDialog::Id;

constexpr ControlSpec kControls[] = {
    FieldLabel(30, u"Имя сервера"),
    {kHostId, Edit, {10, 48, 220, 24}},
    FieldLabel(80, u"Порт"),
    {kPortId, NumberEdit, {10, 98, 106, 24}},
    kOkButton,
    kCancelButton,
};

constexpr QStringView kPrinterPrefix = u"TCP:";

struct ModeInfo {
    ServerSettingsMode mode;
    QStringView caption;
    int afterOk;
    int afterCancel;
};

constexpr ModeInfo kModes[] = {
    {ServerSettingsMode::Unknown, u"Неизвестная настройка", SCREEN_SETTINGS, SCREEN_SETTINGS},
    {ServerSettingsMode::Exchange, u"Настройки TCPIP", SCREEN_EXCHANGE_SETTINGS,
     SCREEN_EXCHANGE_SETTINGS},
    {ServerSettingsMode::Smtp, u"SMTP сервер", SCREEN_MAIL_SETTINGS, SCREEN_MAIL_SETTINGS},
    {ServerSettingsMode::Pop3, u"POP3 сервер", SCREEN_MAIL_SETTINGS, SCREEN_MAIL_SETTINGS},
    {ServerSettingsMode::Printer, u"TCP Printer", SCREEN_PRINTER_SETTINGS, SCREEN_SETTINGS},
};

const ModeInfo& InfoOf(ServerSettingsMode mode) {
    return *std::ranges::find(kModes, mode, &ModeInfo::mode);
}

} // namespace

CServerSettingsDialog::CServerSettingsDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Найстройки сервера", kControls) {}

void CServerSettingsDialog::FillControls() {
    SetCaption(Translate(InfoOf(m_mode).caption));
    CommunicationSettings& link = Settings().communication;
    MailSettings& mail = Settings().mail;
    switch (m_mode) {
    case ServerSettingsMode::Unknown: break;
    case ServerSettingsMode::Exchange: BindEndpoint(link.tcpHost, link.tcpPort); break;
    case ServerSettingsMode::Smtp: BindEndpoint(mail.smtpAddr, mail.smtpPort); break;
    case ServerSettingsMode::Pop3: BindEndpoint(mail.pop3Addr, mail.pop3Port); break;
    case ServerSettingsMode::Printer:
        SplitPrinterAddress();
        BindEndpoint(m_printerHost, m_printerPort);
        break;
    }
}

void CServerSettingsDialog::BindEndpoint(QString& host, int32_t& port) {
    BindText(kHostId, host);
    BindNumber(kPortId, port);
}

void CServerSettingsDialog::SplitPrinterAddress() {
    const QString endpoint = TrimW(Settings().printer.addr.mid(kPrinterPrefix.size()));
    const qsizetype colon = endpoint.lastIndexOf(u':');
    m_printerHost = colon < 0 ? endpoint : endpoint.left(colon);
    m_printerPort = colon < 0 ? 0 : ParseInt32(endpoint.mid(colon + 1));
}

void CServerSettingsDialog::OnOK() {
    StoreControls();
    if (m_mode == ServerSettingsMode::Printer)
        Settings().printer.addr = Format(u"%s%s:%d", kPrinterPrefix, m_printerHost, m_printerPort);
    PostScreenCommand(SCREEN_CMD_BACK, InfoOf(m_mode).afterOk);
}

void CServerSettingsDialog::OnCancel() {
    PostScreenCommand(SCREEN_CMD_BACK, InfoOf(m_mode).afterCancel);
}

} // namespace ks
