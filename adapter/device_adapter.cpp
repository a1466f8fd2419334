#include "adapter/device_adapter.h"

#include <type_traits>

namespace ks {
namespace {

using enum DeviceCapability;

CDeviceAdapter* device = nullptr;

template <class Service>
Service& ServiceOfDevice() {
    if constexpr (std::is_same_v<Service, CSystemServices>)
        return *device->GetSystemServices();
    else if constexpr (std::is_same_v<Service, CLinkService>)
        return *device->GetLinkService();
    else if constexpr (std::is_same_v<Service, CPrinterService>)
        return *device->GetPrinterService();
    else if constexpr (std::is_same_v<Service, CScannerService>)
        return *device->GetScannerService();
    else
        return *device->GetKeyboardProcessor();
}

template <auto Operation>
struct Forwarder;

/// The plain function for one operation of a service. An operation without an answer gives 0,
/// a boolean one 0 or 1.
template <class Service, class Answer, class... Parameters,
          Answer (Service::*Operation)(Parameters...)>
struct Forwarder<Operation> {
    using Returned = std::conditional_t<std::is_pointer_v<Answer>, Answer, int32_t>;

    static Returned Call(Parameters... arguments) noexcept {
        if constexpr (std::is_void_v<Answer>) {
            (ServiceOfDevice<Service>().*Operation)(arguments...);
            return 0;
        } else {
            return (ServiceOfDevice<Service>().*Operation)(arguments...);
        }
    }
};

template <auto Operation>
constexpr auto kEntry = &Forwarder<Operation>::Call;

template <auto Operation>
void* Untyped() {
    return reinterpret_cast<void*>(kEntry<Operation>);
}

int32_t FilterMessageEntry(const Message* message) noexcept {
    int32_t answer = device->GetSystemServices()->FilterMessage(*message);
    if (answer == ADAPTER_NOT_HANDLED && device->GetScannerService())
        answer = device->GetScannerService()->FilterMessage(*message);
    if (answer == ADAPTER_NOT_HANDLED && device->GetKeyboardProcessor())
        answer = device->GetKeyboardProcessor()->FilterMessage(*message);
    return answer;
}

int32_t FindFunctionEntry(const char16_t* name, void** function) noexcept {
    void* found = name ? device->FindFunction(name) : nullptr;
    if (found && function)
        *function = found;
    return found != nullptr;
}

} // namespace

CDeviceAdapter* GetDeviceAdapter() {
    return device;
}

CDeviceAdapter::CDeviceAdapter() {
    device = this;
    AddCapabilities({GetDeviceId, GetModelName, GetBatteryStatus, FilterMessage, SendPendingKey,
                     ResetKeyState, TranslateKey, SetKeyboardOptions, ScanOpen, ScanGetData,
                     ScanDisable, ScanClose, ScanEnable, ScanGetDefaultSoundFile});
    m_functions[u"GetBatteryStatus"] = Untyped<&CSystemServices::GetBatteryStatus>();
}

CDeviceAdapter::~CDeviceAdapter() {
    if (device == this)
        device = nullptr;
}

void* CDeviceAdapter::FindFunction(std::u16string_view name) const {
    const auto found = m_functions.find(name);
    return found == m_functions.end() ? nullptr : found->second;
}

void CDeviceAdapter::FillTable(SystemLibraryTable& table) const {
    table = {.size = kSystemLibraryTableSize, .version = kSystemLibraryVersion};

// An entry, its capability and its service's operation all have one name.
#define KS_OFFER(Service, name)                                                                    \
    (table.name = HasCapability(name) ? kEntry<&Service::name> : nullptr)
    KS_OFFER(CSystemServices, InitDevice);
    KS_OFFER(CSystemServices, ExitDevice);
    KS_OFFER(CSystemServices, GetDeviceId);
    KS_OFFER(CSystemServices, GetModelName);
    KS_OFFER(CSystemServices, GetBatteryStatus);
    KS_OFFER(CSystemServices, GetDisplayMetrics);
    KS_OFFER(CSystemServices, GetBrushTable);
    KS_OFFER(CScannerService, ScanOpen);
    KS_OFFER(CScannerService, ScanEnable);
    KS_OFFER(CScannerService, ScanGetData);
    KS_OFFER(CScannerService, ScanDisable);
    KS_OFFER(CScannerService, ScanClose);
    KS_OFFER(CScannerService, ScanGetSettingsInfo);
    KS_OFFER(CSystemServices, Beep);
    KS_OFFER(CSystemServices, Vibrate);
    KS_OFFER(CSystemServices, Reboot);
    KS_OFFER(CSystemServices, SetShellMode);
    KS_OFFER(CSystemServices, PowerOff);
    KS_OFFER(CSystemServices, EnterShellMode);
    KS_OFFER(CSystemServices, DoSystemOp18);
    KS_OFFER(CSystemServices, DoSystemOp19);
    KS_OFFER(CLinkService, GetLinkKinds);
    KS_OFFER(CLinkService, BluetoothOn);
    KS_OFFER(CLinkService, BluetoothOff);
    KS_OFFER(CLinkService, IsBluetoothAvailable);
    KS_OFFER(CLinkService, BluetoothSearchBegin);
    KS_OFFER(CLinkService, BluetoothSearchNext);
    KS_OFFER(CLinkService, BluetoothSearchEnd);
    KS_OFFER(CLinkService, LinkOpen);
    KS_OFFER(CLinkService, LinkClose);
    KS_OFFER(CLinkService, LinkWrite);
    KS_OFFER(CLinkService, LinkRead);
    KS_OFFER(CPrinterService, IsPrinterPresent);
    KS_OFFER(CPrinterService, PrinterOpen);
    KS_OFFER(CPrinterService, PrinterClose);
    KS_OFFER(CPrinterService, PrinterSetParameter);
    KS_OFFER(CPrinterService, PrinterPrintText);
    KS_OFFER(CPrinterService, PrinterPrintBarcode);
    KS_OFFER(CSystemServices, KeepAwakeStart);
    KS_OFFER(CSystemServices, KeepAwakeStop);
    KS_OFFER(CSystemServices, IsKeepAwakeSupported);
    KS_OFFER(CKeyboardProcessor, TranslateKey);
    KS_OFFER(CKeyboardProcessor, SendPendingKey);
    KS_OFFER(CKeyboardProcessor, ResetKeyState);
    KS_OFFER(CKeyboardProcessor, SetKeyboardOptions);
#undef KS_OFFER

    table.FilterMessage = HasCapability(FilterMessage) ? FilterMessageEntry : nullptr;
    table.FindFunction = FindFunctionEntry;
}

void CDeviceAdapter::AddCapability(DeviceCapability capability) {
    m_capabilities.insert(capability);
    if (capability == ScanGetDefaultSoundFile)
        m_functions[u"ScanGetDefaultSoundFile"] =
            Untyped<&CScannerService::ScanGetDefaultSoundFile>();
    else if (capability == GPSStart)
        m_functions[u"GPSStart"] = Untyped<&CSystemServices::GPSStart>();
    else if (capability == GPSStop)
        m_functions[u"GPSStop"] = Untyped<&CSystemServices::GPSStop>();
    else if (capability == GPSGetDefaultPort)
        m_functions[u"GPSGetDefaultPort"] = Untyped<&CSystemServices::GPSGetDefaultPort>();
}

void CDeviceAdapter::AddCapabilities(std::initializer_list<DeviceCapability> capabilities) {
    for (const DeviceCapability capability : capabilities)
        AddCapability(capability);
}

void CDeviceAdapter::EnableLinkCapabilities() {
    AddCapabilities({LinkOpen, LinkClose, IsBluetoothAvailable, GetLinkKinds, BluetoothSearchNext,
                     BluetoothSearchBegin, BluetoothSearchEnd, BluetoothOff, BluetoothOn, LinkRead,
                     LinkWrite});
}

void CDeviceAdapter::EnablePrinterCapabilities() {
    AddCapabilities({IsPrinterPresent, PrinterClose, PrinterOpen, PrinterPrintBarcode,
                     PrinterPrintText, PrinterSetParameter});
}

} // namespace ks
