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
    /// Who provides the connections, as in LinkKindsInfo.
    [[nodiscard]] int32_t GetChannelKind() const { return m_channelKind; }
    [[nodiscard]] CSystemLibrary& GetAdapter() const { return m_adapter; }

private:
    CSystemLibrary& m_adapter;
    int32_t m_channelKind = 0;
    std::unique_ptr<CBluetoothDiscovery> m_discovery;
    std::unique_ptr<CBluetoothRadio> m_radio;
};

} // namespace ks
