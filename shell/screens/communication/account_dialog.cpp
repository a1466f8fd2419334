#include "shell/screens/communication/account_dialog.h"

#include "base/settings/settings.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CAccountDialog::Id;

constexpr ControlSpec kControls[] = {
    FieldLabel(30, u"Логин"),
    {kLoginId, Edit, {10, 48, 220, 24}},
    FieldLabel(80, u"Пароль"),
    {kPasswordId, Edit, {10, 98, 220, 24}},
    {kShowId, CheckBox, {10, 132, 220, 22}, u"Показать пароль"},
    kLoneOkButton,
};

} // namespace

CAccountDialog::CAccountDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Учетная запись", kControls) {}

void CAccountDialog::FillControls() {
    CSettings& settings = Settings();
    const bool forMail = m_mode == AccountMode::Mail;
    BindTrimmedText(kLoginId, forMail ? settings.mail.login : settings.communication.rsUserName);
    BindTrimmedText(kPasswordId,
                    forMail ? settings.mail.password : settings.communication.rsUserPass);
    BindSecrets(kShowId, {kPasswordId});
}

void CAccountDialog::OnOK() {
    StoreControls();
    PostScreenCommand(SCREEN_CMD_BACK, m_mode == AccountMode::Mail ? SCREEN_MAIL_SETTINGS
                                                                   : SCREEN_EXCHANGE_SETTINGS);
}

} // namespace ks
