#include "shell/screens/communication/device_choice_dialog.h"

#include "base/system_library.h"
#include "base/translate.h"
#include "comm/devices/printer_output.h"
#include "comm/exchange/bluetooth_manager.h"
#include "platform/keys.h"
#include "platform/literals.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/runtime_view.h"
#include "shell/screens/communication/passkey_dialog.h"
#include "shell/screens/communication/server_settings_dialog.h"
#include "shell/screens/settings/busy_button.h"

#include <utility>

namespace ks {
namespace {

using enum ControlKind;
using enum CDeviceChoiceDialog::Id;

constexpr ControlSpec kControls[] = {
    {kSearchId, Button, {10, 30, 220, 28}, u"Обновить"},
    FieldLabel(66, u"Устройства"),
    {kListId, List, {10, 84, 220, 190}},
    kOkButton,
    kCancelButton,
};

} // namespace

CDeviceChoiceDialog::CDeviceChoiceDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Выбор устройства", kControls, kSearchId) {}

void CDeviceChoiceDialog::FillControls() {
    m_searched = false;
    m_devices.clear();
    ShowDevices();
    StartFocusAt(kSearchId);
}

void CDeviceChoiceDialog::OnCommand(int id) {
    if (id == kSearchId)
        OnSearch();
    else
        CSettingsScreen::OnCommand(id);
}

bool CDeviceChoiceDialog::OnKeyDown(int virtualKey) {
    if (virtualKey == VK_ESCAPE) {
        OnCancel();
    } else if (virtualKey == VK_RETURN && FocusedControl() == kListId) {
        OnOK();
        platform::DrainInputMessages();
    } else {
        return false;
    }
    return true;
}

void CDeviceChoiceDialog::OnSearch() {
    m_devices.clear();
    ShowDevices();
    if (const std::optional<QString> failure = Search())
        ShowErrorBox(*failure);
    else
        ShowDevices();
}

std::optional<QString> CDeviceChoiceDialog::Search() {
    const CBusyButton busy(*this, kSearchId, u"Поиск...");
    const CBluetoothManager& bluetooth = Owner().GetBluetoothManager();
    const bool isFirst = !std::exchange(m_searched, true);
    std::vector<BluetoothDevice> found;
    if (bluetooth.GetRadio().IsAvailable()) {
        if (isFirst && !bluetooth.GetRadio().SwitchOn())
            return Translate(u"Невозможно включить Bluetooth стэк");
        if (const Result result = bluetooth.GetDiscovery().Search(found))
            return Translate(ResultText(result));
    }
    if (m_mode == DeviceChoiceMode::Printer)
        AddPrinters();
    for (const BluetoothDevice& device : found)
        m_devices.push_back({DeviceKind::Bluetooth, device.name, device.address});
    return std::nullopt;
}

void CDeviceChoiceDialog::AddPrinters() {
    if (Owner().GetSystemLibrary().IsPrinterPresent())
        m_devices.push_back({DeviceKind::BuiltInPrinter, kBuiltInPrinterName.toString(), {}});
    const QString& address = Settings().printer.addr;
    m_devices.push_back({DeviceKind::TcpPrinter, u"TCP Printer"_s,
                         address.startsWith(u"TCP") ? address : u"TCP::9100"_s});
}

void CDeviceChoiceDialog::ShowDevices() {
    QStringList lines;
    for (const Device& device : m_devices)
        lines << (device.name.isEmpty() ? device.address : device.name);
    SetItems(kListId, lines);
}

void CDeviceChoiceDialog::OnOK() {
    const int row = GetSelection(kListId);
    if (row < 0) {
        ShowMessageBox(Translate(u"Не выбрано ни одно устройство"));
        return;
    }
    const Device device = m_devices[row];
    SaveChoice(device);
    if (device.kind == DeviceKind::Bluetooth)
        AskPasskey();
    ReleaseRadio();

    if (device.kind == DeviceKind::TcpPrinter) {
        Owner().GetScreen<CServerSettingsDialog>().SetMode(ServerSettingsMode::Printer);
        PostScreenCommand(SCREEN_CMD_SERVER);
    } else {
        PostScreenCommand(SCREEN_CMD_BACK, static_cast<int>(m_mode));
    }
}

void CDeviceChoiceDialog::OnCancel() {
    ReleaseRadio();
    PostScreenCommand(SCREEN_CMD_BACK, static_cast<int>(m_mode));
}

// A save that fails is left for the settings menu to report, which saves again.
void CDeviceChoiceDialog::SaveChoice(const Device& device) {
    CSettings& settings = Settings();
    if (m_mode == DeviceChoiceMode::Exchange) {
        settings.communication.btHost = device.name;
        settings.communication.btAddr = device.address;
    } else {
        settings.printer.name = device.name;
        settings.printer.addr = device.address;
    }
    Owner().SaveSettings();
}

void CDeviceChoiceDialog::AskPasskey() {
    QString& key = m_mode == DeviceChoiceMode::Exchange ? Settings().communication.btKey
                                                        : Settings().printer.key;
    CPasskeyDialog dialog(key);
    if (RunModalDialog(dialog) != IDOK)
        return;
    key = dialog.GetPassword();
    Owner().SaveSettings();
}

void CDeviceChoiceDialog::ReleaseRadio() {
    CBluetoothRadio& radio = Owner().GetBluetoothManager().GetRadio();
    if (m_searched && radio.IsAvailable())
        radio.SwitchOff();
}

} // namespace ks
