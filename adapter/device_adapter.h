#pragma once

#include "adapter/contract.h"
#include "adapter/keyboard/keyboard_processor.h"
#include "adapter/link_service.h"
#include "adapter/printer_service.h"
#include "adapter/scanner_service.h"
#include "adapter/system_services.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace ks {

/// Each guards the entry, or the function offered by name, that it is called after.
enum class DeviceCapability {
    InitDevice = 0,
    ExitDevice,
    GetDeviceId,
    GetModelName,
    GetDisplayMetrics,
    GetBatteryStatus,
    GetBrushTable,
    FilterMessage,
    ScanOpen,
    ScanEnable,
    ScanGetData = 10,
    ScanDisable,
    ScanClose,
    ScanGetSettingsInfo,
    ScanGetDefaultSoundFile,
    Beep,
    Vibrate,
    Reboot,
    DoSystemOp18,
    DoSystemOp19,
    SetShellMode = 20,
    PowerOff,
    EnterShellMode,
    GetLinkKinds,
    BluetoothOn,
    BluetoothOff,
    IsBluetoothAvailable,
    BluetoothSearchBegin,
    BluetoothSearchNext,
    BluetoothSearchEnd,
    LinkOpen = 30,
    LinkClose,
    LinkWrite,
    LinkRead,
    IsPrinterPresent,
    PrinterOpen,
    PrinterClose,
    PrinterSetParameter,
    PrinterPrintText,
    PrinterPrintBarcode,
    KeepAwakeStart = 40,
    KeepAwakeStop,
    IsKeepAwakeSupported,
    TranslateKey,
    SendPendingKey,
    ResetKeyState,
    SetKeyboardOptions,
    GPSStart,
    GPSStop,
    GPSGetDefaultPort,
};

/// One terminal model. A device build derives from this, makes the services that its hardware has
/// and adds their capabilities; a capability needs its service. There is one device at a time.
class CDeviceAdapter {
public:
    CDeviceAdapter(const CDeviceAdapter&) = delete;
    CDeviceAdapter& operator=(const CDeviceAdapter&) = delete;
    virtual ~CDeviceAdapter();

    /// Null for a service that the device lacks.
    [[nodiscard]] CSystemServices* GetSystemServices() const { return m_system.get(); }
    [[nodiscard]] CLinkService* GetLinkService() const { return m_link.get(); }
    [[nodiscard]] CPrinterService* GetPrinterService() const { return m_printer.get(); }
    [[nodiscard]] CScannerService* GetScannerService() const { return m_scanner.get(); }
    [[nodiscard]] CKeyboardProcessor* GetKeyboardProcessor() const { return m_keyboard.get(); }

    /// Null for a name that the device does not offer.
    [[nodiscard]] void* FindFunction(std::u16string_view name) const;
    /// The entries call into this device for as long as it lives.
    void FillTable(SystemLibraryTable& table) const;

    [[nodiscard]] bool HasCapability(DeviceCapability capability) const {
        return m_capabilities.contains(capability);
    }
    void AddCapability(DeviceCapability capability);
    void AddCapabilities(std::initializer_list<DeviceCapability> capabilities);
    /// A function that was offered by name stays so.
    void RemoveCapability(DeviceCapability capability) { m_capabilities.erase(capability); }
    void EnableLinkCapabilities();
    void EnablePrinterCapabilities();

protected:
    /// With the capabilities that every terminal has: identity, battery, scanner and keys.
    CDeviceAdapter();

    std::unique_ptr<CSystemServices> m_system;
    std::unique_ptr<CLinkService> m_link;
    std::unique_ptr<CPrinterService> m_printer;
    std::unique_ptr<CScannerService> m_scanner;
    std::unique_ptr<CKeyboardProcessor> m_keyboard;

private:
    std::set<DeviceCapability> m_capabilities;
    std::map<std::u16string_view, void*> m_functions;
};

/// Null while there is no device.
[[nodiscard]] CDeviceAdapter* GetDeviceAdapter();

} // namespace ks
