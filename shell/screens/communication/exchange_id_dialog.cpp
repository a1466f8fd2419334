#include "shell/screens/communication/exchange_id_dialog.h"

#include "base/system_library.h"
#include "shell/runtime_view.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CExchangeIdDialog::Id;

constexpr ControlSpec kControls[] = {
    FieldLabel(30, u"ID для обмена", {}),
    {kIdentifierId, Edit, {10, 48, 220, 24}},
    kOkButton,
    {kDefaultId, Button, kCancelButton.rect, u"По умолчанию"},
};

} // namespace

CExchangeIdDialog::CExchangeIdDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Настройка ID обмена", kControls) {}

void CExchangeIdDialog::FillControls() {
    BindText(kIdentifierId, Settings().communication.exchangeId);
    if (GetText(kIdentifierId).isEmpty())
        ShowDefault();
}

void CExchangeIdDialog::OnCommand(int id) {
    if (id == kDefaultId)
        ShowDefault();
    else
        CSettingsScreen::OnCommand(id);
}

void CExchangeIdDialog::ShowDefault() {
    SetEditText(kIdentifierId, Owner().GetSystemLibrary().GetDeviceIdText());
}

} // namespace ks
