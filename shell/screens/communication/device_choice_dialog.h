#pragma once

#include "shell/screens/settings/settings_screen.h"

#include <optional>
#include <vector>

namespace ks {

/// Each is the id of the screen that opens the choice, and to which it returns.
enum class DeviceChoiceMode {
    Exchange = SCREEN_EXCHANGE_SETTINGS,
    Printer = SCREEN_PRINTER_SETTINGS,
};

/// Offers the Bluetooth devices nearby as the PC or, beside the built-in and the network printer,
/// as the printer. The choice and its passkey are saved to the file at once.
class CDeviceChoiceDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_DEVICE_CHOICE;
    enum Id { kSearchId = kFirstControlId, kListId };

    explicit CDeviceChoiceDialog(CRuntimeView& owner);

    void SetMode(DeviceChoiceMode mode) { m_mode = mode; }

protected:
    void FillControls() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int id) override;
    bool OnKeyDown(int virtualKey) override;

private:
    enum class DeviceKind { Bluetooth, BuiltInPrinter, TcpPrinter };
    struct Device {
        DeviceKind kind;
        QString name;
        QString address;
    };

    void OnSearch();
    /// The text of the failure, if any.
    [[nodiscard]] std::optional<QString> Search();
    void AddPrinters();
    void ShowDevices();
    void SaveChoice(const Device& device);
    void AskPasskey();
    void ReleaseRadio();

    DeviceChoiceMode m_mode = DeviceChoiceMode::Printer;
    std::vector<Device> m_devices;
    /// The first search of a showing switches the radio on; leaving then switches it off.
    bool m_searched = false;
};

} // namespace ks
