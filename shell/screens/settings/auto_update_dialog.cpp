#include "shell/screens/settings/auto_update_dialog.h"

#include "base/settings/settings.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CAutoUpdateDialog::Id;

constexpr ControlSpec kControls[] = {
    FieldLabel(30, u"Файл"),
    {kFileId, Edit, {10, 48, 220, 24}},
    {kEnabledId, CheckBox, {10, 82, 220, 22}, u"Включено"},
    {kAllowCancelId, CheckBox, {10, 110, 220, 22}, u"Разрешить отмену"},
    kLoneOkButton,
};

} // namespace

CAutoUpdateDialog::CAutoUpdateDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Автообновление", kControls) {}

void CAutoUpdateDialog::FillControls() {
    AutoUpdateSettings& update = Settings().autoUpdate;
    BindTrimmedText(kFileId, update.filePath);
    BindSwitch(kEnabledId, update.enabled);
    BindSwitch(kAllowCancelId, update.allowCancel);
}

} // namespace ks
