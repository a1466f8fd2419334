#include "tests/support/test_device.h"

#include "adapter/ds3/ds3_keyboard_processor.h"
#include "adapter/ds3/ds3_scanner.h"
#include "adapter/ds3/ds3_system_services.h"
#include "platform/literals.h"
#include "tests/support/host.h"

namespace ks::test {
namespace {

QString Word(int number) {
    return QString::number(number);
}

QString Word(const char16_t* text) {
    return QString::fromUtf16(text);
}

template <class Answer>
Answer Record(TestDevice& device, Answer answer, auto... words) {
    device.calls.append(QStringList{Word(words)...}.join(u' '));
    return answer;
}

} // namespace

class TestDevice::System : public CDs3SystemServices {
public:
    explicit System(TestDevice& device) : m_device(device) {}

    int32_t GetDisplayMetrics(DisplayMetricsInfo* info) override {
        *info = m_device.metrics;
        return 0;
    }
    int32_t Beep(int32_t volume, int32_t frequency, int32_t duration) override {
        return Record(m_device, 0, u"Beep", volume, frequency, duration);
    }
    int32_t Reboot() override { return Record(m_device, 0, u"Reboot"); }
    int32_t SetShellMode(int32_t take) override {
        return Record(m_device, m_device.shellModeAnswer, u"SetShellMode", take);
    }
    int32_t PowerOff() override { return Record(m_device, m_device.powerOffAnswer, u"PowerOff"); }
    int32_t EnterShellMode() override { return Record(m_device, 0, u"EnterShellMode"); }
    int32_t GPSStart() override { return Record(m_device, m_device.gpsAnswer, u"GPSStart"); }
    int32_t GPSStop() override { return Record(m_device, 0, u"GPSStop"); }
    int32_t GPSGetDefaultPort(char16_t* buffer, int32_t size) override {
        return static_cast<int32_t>(m_device.gpsPort.copy(buffer, static_cast<size_t>(size)));
    }

private:
    TestDevice& m_device;
};

class TestDevice::Link : public CLinkService {
public:
    explicit Link(TestDevice& device) : m_device(device) {}

    int32_t GetLinkKinds(LinkKindsInfo* info) override {
        *info = m_device.linkKinds;
        return 0;
    }
    bool IsBluetoothAvailable() override { return m_device.radioWorks; }
    bool BluetoothOn() override {
        ++m_device.radioOnCount;
        return m_device.radioWorks && m_device.radioSwitchesOn;
    }
    void BluetoothOff() override { ++m_device.radioOffCount; }
    int32_t BluetoothSearchBegin() override {
        ClearFoundDevices();
        for (const BluetoothDeviceRecord& device : m_device.nearbyDevices)
            AddFoundDevice(device);
        return GetFoundDeviceCount();
    }
    int32_t LinkOpen(const BluetoothDeviceRecord*) override {
        return ConfigurePort(m_device.linkPort);
    }

private:
    TestDevice& m_device;
};

class TestDevice::Printer : public CPrinterService {
public:
    explicit Printer(TestDevice& device) : m_device(device) {}

    bool IsPrinterPresent() override { return true; }
    bool PrinterOpen() override { return Do(u"PrinterOpen"); }
    void PrinterClose() override { Do(u"PrinterClose"); }
    bool PrinterSetParameter(int32_t density) override {
        return Do(u"PrinterSetParameter", density);
    }
    bool PrinterPrintText(const char16_t* text, int32_t alignment) override {
        return Do(u"PrinterPrintText", text, alignment);
    }
    bool PrinterPrintBarcode(int32_t width, uint8_t height, const char16_t* text, int32_t type,
                             int32_t alignment) override {
        return Do(u"PrinterPrintBarcode", width, height, text, type, alignment);
    }

private:
    template <class... Words>
    bool Do(Words... words) {
        return Record(m_device, m_device.printerWorks, words...);
    }

    TestDevice& m_device;
};

class TestDevice::Scanner : public CDs3Scanner {
public:
    explicit Scanner(TestDevice& device) : m_device(device) {}

    int32_t ScanGetSettingsInfo(ScanSettingsInfo* info) override {
        *info = m_device.scanSettings;
        return 0;
    }
    int32_t ScanGetDefaultSoundFile(const char16_t** path) override {
        *path = m_device.defaultSound.empty() ? nullptr : m_device.defaultSound.c_str();
        return 0;
    }

private:
    TestDevice& m_device;
};

TestDevice::TestDevice() {
    m_system = std::make_unique<System>(*this);
    m_link = std::make_unique<Link>(*this);
    m_printer = std::make_unique<Printer>(*this);
    m_scanner = std::make_unique<Scanner>(*this);
    m_keyboard = std::make_unique<CDs3KeyboardProcessor>();
    EnableLinkCapabilities();
    EnablePrinterCapabilities();
    using enum DeviceCapability;
    AddCapabilities({GetDisplayMetrics, ScanGetSettingsInfo, Beep, Vibrate, Reboot, SetShellMode,
                     PowerOff, EnterShellMode, GPSStart, GPSStop, GPSGetDefaultPort});
}

TestDevice::~TestDevice() {
    if (m_module.IsLoaded())
        platform::SetModuleFolder({});
}

const SystemLibraryTable* TestDevice::Table() {
    FillTable(m_table);
    m_table.version = version;
    return &m_table;
}

void TestDevice::Install() {
    platform::SetModuleFolder(BinaryPath("test_device"));
    if (m_module.Load(u"kssystem.dll") != ERROR_SUCCESS)
        qFatal("The test device's module is missing");
    *static_cast<const SystemLibraryTable**>(m_module.FindExport("ksTestTable")) = Table();
}

} // namespace ks::test
