#include "shell/screens/printer/printer_settings_dialog.h"

#include "base/translate.h"
#include "comm/devices/printer_output.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/runtime_view.h"
#include "shell/screens/communication/device_choice_dialog.h"
#include "shell/screens/printer/test_page.h"
#include "shell/screens/settings/busy_button.h"

namespace ks {
namespace {

using enum ControlKind;
using enum CPrinterSettingsDialog::Id;

constexpr ControlSpec kControls[] = {
    {kStaticId, Group, {10, 30, 220, 80}},
    {kPrinterLineId, CenteredLabel, {16, 34, 208, 72}},
    {kFindId, Button, {10, 120, 106, 28}, u"Найти"},
    {kResetId, Button, {124, 120, 106, 28}, u"Сброс"},
    {kTestId, Button, {10, 154, 220, 28}, u"Тест"},
    {kPropertiesId, Button, {10, 188, 220, 28}, u"Настройки", u"..."},
    kLoneOkButton,
};

} // namespace

CPrinterSettingsDialog::CPrinterSettingsDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Принтер", kControls) {}

void CPrinterSettingsDialog::FillControls() {
    const PrinterSettings& printer = Settings().printer;
    SetText(kPrinterLineId, printer.name.isEmpty() ? printer.addr : printer.name);
}

void CPrinterSettingsDialog::OnCommand(int id) {
    switch (id) {
    case kFindId:
        Owner().GetScreen<CDeviceChoiceDialog>().SetMode(DeviceChoiceMode::Printer);
        PostScreenCommand(SCREEN_CMD_CHOOSE_DEVICE);
        break;
    case kResetId:
        Settings().printer.name.clear();
        Settings().printer.addr.clear();
        FillControls();
        break;
    case kTestId: OnTest(); break;
    case kPropertiesId: PostScreenCommand(SCREEN_CMD_PRINTER_PROPERTIES); break;
    default: CSettingsScreen::OnCommand(id);
    }
}

void CPrinterSettingsDialog::OnOK() {
    // A failure is left for the settings menu to report, which saves again.
    Owner().SaveSettings();
    CSettingsScreen::OnOK();
}

void CPrinterSettingsDialog::OnTest() {
    if (const std::optional<QString> failure = RunTest())
        ShowErrorBox(*failure);
}

std::optional<QString> CPrinterSettingsDialog::RunTest() {
    const QString& name = Settings().printer.name;
    CBluetoothManager& bluetooth = Owner().GetBluetoothManager();
    if (!CPrinterOutput::CanBeMade(name, bluetooth, Settings()))
        return Translate(u"Невозможно инициализировать принтер");
    const CBusyButton busy(*this, kTestId, u"Ждите...");
    return PrintTestPage(
        *CPrinterOutput::Create(name, Owner().GetSystemLibrary(), bluetooth, Settings()));
}

} // namespace ks
