#include "shell/screens/printer/printer_properties_dialog.h"

#include "base/settings/settings.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CPrinterPropertiesDialog::Id;

constexpr ControlSpec kControls[] = {
    {kStaticId, Group, {10, 26, 220, 84}, u"Окончание печати"},
    {kAskStatusId, RadioButton, {18, 53, 204, 22}, u"Статус по CPCL"},
    {kWaitId, RadioButton, {18, 80, 204, 22}, u"Ждать после"},
    FieldLabel(120, u"Таймаут"),
    {kTimeoutId, Edit, {10, 138, 106, 24}},
    {kAskReprintId, CheckBox, {10, 172, 220, 22}, u"Запрос повт. печати"},
    kLoneOkButton,
};

} // namespace

CPrinterPropertiesDialog::CPrinterPropertiesDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Свойства принтера", kControls) {}

void CPrinterPropertiesDialog::FillControls() {
    PrinterSettings& printer = Settings().printer;
    SetChecked(kAskStatusId, printer.waitType == 0);
    BindSwitch(kWaitId, printer.waitType);
    BindNumber(kTimeoutId, printer.waitTimeout);
    BindSwitch(kAskReprintId, printer.askReprint);
}

} // namespace ks
