#include "shell/screens/settings/access_settings_dialog.h"

#include "base/settings/settings.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CAccessSettingsDialog::Id;

constexpr ControlSpec kControls[] = {
    FieldLabel(30, u"Настройки"),
    {kSettingsId, Edit, {10, 48, 220, 24}},
    FieldLabel(80, u"Конфигурация"),
    {kConfigId, Edit, {10, 98, 220, 24}},
    {kShowId, CheckBox, {10, 132, 220, 22}, u"Показать пароли"},
    kOkButton,
    kCancelButton,
};

} // namespace

CAccessSettingsDialog::CAccessSettingsDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Настройки доступа", kControls, IDCANCEL) {}

void CAccessSettingsDialog::FillControls() {
    BindText(kSettingsId, Settings().common.settingsPassword);
    BindText(kConfigId, Settings().common.cfgLoadPassword);
    BindSecrets(kShowId, {kSettingsId, kConfigId});
}

} // namespace ks
