#include "comm/exchange/bluetooth_manager.h"

#include "base/format.h"
#include "base/system_library.h"
#include "platform/bluetooth.h"
#include "platform/wait.h"

#include <algorithm>

namespace ks {
namespace {

constexpr int kSearchStepMilliseconds = 3000;
constexpr qsizetype kLongestName = 63;
constexpr Milliseconds kRadioSettleTime = 7500ms;

class CAdapterDiscovery : public CBluetoothDiscovery {
public:
    explicit CAdapterDiscovery(CSystemLibrary& adapter) : m_adapter(adapter) {}

    Result Search(std::vector<BluetoothDevice>& devices) override {
        devices.clear();
        m_adapter.BluetoothSearchBegin();
        for (BluetoothDeviceRecord record;
             m_adapter.BluetoothSearchNext(kSearchStepMilliseconds, record); record = {})
            devices.push_back({ToText(record.name), ToText(record.address)});
        m_adapter.BluetoothSearchEnd();
        return RESULT_OK;
    }

private:
    static QString ToText(std::span<const char16_t> field) {
        return QString::fromUtf16(field.data(), std::ranges::find(field, u'\0') - field.begin());
    }

    CSystemLibrary& m_adapter;
};

class CPlatformDiscovery : public CBluetoothDiscovery {
public:
    Result Search(std::vector<BluetoothDevice>& devices) override {
        std::vector<platform::PairedDevice> found;
        const SystemError error = platform::BluetoothStack().FindDevices(found);
        devices.clear();
        for (const auto& [name, address] : found) {
            devices.push_back(
                {name.left(kLongestName), Format(u"%04X%08X", static_cast<uint16_t>(address >> 32),
                                                 static_cast<uint32_t>(address))});
        }
        return error;
    }
};

class CNullDiscovery : public CBluetoothDiscovery {
public:
    Result Search(std::vector<BluetoothDevice>& devices) override {
        devices.clear();
        return RESULT_OK;
    }
};

class CAdapterRadio : public CBluetoothRadio {
public:
    explicit CAdapterRadio(CSystemLibrary& adapter) : m_adapter(adapter) {}

    bool SwitchOn(const platform::CEvent*) override { return m_adapter.BluetoothOn() != 0; }
    void SwitchOff() override { m_adapter.BluetoothOff(); }
    bool IsAvailable() override { return m_adapter.IsBluetoothAvailable() != 0; }

private:
    CSystemLibrary& m_adapter;
};

class CPlatformRadio : public CBluetoothRadio {
public:
    bool SwitchOn(const platform::CEvent* stop) override {
        const std::optional<bool> isOn = platform::BluetoothStack().IsRadioOn();
        if (!isOn || *isOn)
            return isOn.has_value();
        if (platform::BluetoothStack().SetRadioOn(true) != ERROR_SUCCESS)
            return false;
        platform::SleepUnlessStopped(kRadioSettleTime, stop);
        return true;
    }

    void SwitchOff() override {
        if (platform::BluetoothStack().IsRadioOn().value_or(false))
            (void)platform::BluetoothStack().SetRadioOn(false);
    }

    bool IsAvailable() override { return platform::BluetoothStack().IsRadioOn().has_value(); }
};

class CNullRadio : public CBluetoothRadio {
public:
    bool SwitchOn(const platform::CEvent*) override { return false; }
    void SwitchOff() override {}
    bool IsAvailable() override { return false; }
};

std::unique_ptr<CBluetoothDiscovery> MakeDiscovery(int32_t kind, CSystemLibrary& adapter) {
    switch (kind) {
    case LinkKindsInfo::kAdapter: return std::make_unique<CAdapterDiscovery>(adapter);
    case LinkKindsInfo::kPlatform: return std::make_unique<CPlatformDiscovery>();
    default: return std::make_unique<CNullDiscovery>();
    }
}

std::unique_ptr<CBluetoothRadio> MakeRadio(int32_t kind, CSystemLibrary& adapter) {
    switch (kind) {
    case LinkKindsInfo::kAdapter: return std::make_unique<CAdapterRadio>(adapter);
    case LinkKindsInfo::kPlatform: return std::make_unique<CPlatformRadio>();
    default: return std::make_unique<CNullRadio>();
    }
}

} // namespace

CBluetoothManager::CBluetoothManager(CSystemLibrary& adapter) : m_adapter(adapter) {
    LinkKindsInfo kinds;
    if (adapter.GetLinkKinds(kinds) == ADAPTER_NOT_HANDLED)
        kinds = {};
    m_channelKind = kinds.channelKind;
    m_discovery = MakeDiscovery(kinds.searchKind, adapter);
    m_radio = MakeRadio(kinds.radioKind, adapter);
}

} // namespace ks
