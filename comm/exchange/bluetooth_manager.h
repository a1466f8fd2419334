#pragma once

#include "base/result.h"

#include <QString>

#include <memory>
#include <vector>

namespace ks {

class CSystemLibrary;

namespace platform {
class CEvent;
}

/// Who provides a Bluetooth service, as the adapter's link kinds say.
enum class BluetoothProvider { None = 0, Adapter = 1, Platform = 2 };

struct BluetoothDevice {
    QString name;
    /// 12 upper-case hexadecimal digits.
    QString address;

    bool operator==(const BluetoothDevice&) const = default;
};

class CBluetoothDiscovery {
public:
    virtual ~CBluetoothDiscovery() = default;

    /// Replaces the list by the devices found, in the order found. Returns when the search is over.
    [[nodiscard]] virtual Result Search(std::vector<BluetoothDevice>& devices) = 0;
};

class CBluetoothRadio {
public:
    virtual ~CBluetoothRadio() = default;

    /// True when the radio is on afterwards. One that was off takes seconds to settle; `stop` cuts
    /// that wait short.
    virtual bool SwitchOn(const platform::CEvent* stop = nullptr) = 0;
    virtual void SwitchOff() = 0;
    /// Whether there is a radio that the program can switch.
    [[nodiscard]] virtual bool IsAvailable() = 0;
};

/// Decides once, from what the adapter says, how the radio is switched, how devices are found and
/// how they are connected. Any thread may use it.
class CBluetoothManager {
public:
    explicit CBluetoothManager(CSystemLibrary& adapter);

    [[nodiscard]] CBluetoothDiscovery& GetDiscovery() const { return *m_discovery; }
    [[nodiscard]] CBluetoothRadio& GetRadio() const { return *m_radio; }
    [[nodiscard]] BluetoothProvider GetChannelProvider() const { return m_channelProvider; }
    [[nodiscard]] CSystemLibrary& GetAdapter() const { return m_adapter; }

private:
    CSystemLibrary& m_adapter;
    BluetoothProvider m_channelProvider = BluetoothProvider::None;
    std::unique_ptr<CBluetoothDiscovery> m_discovery;
    std::unique_ptr<CBluetoothRadio> m_radio;
};

} // namespace ks
