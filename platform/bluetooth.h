#pragma once

#include "platform/errors.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ks::platform {

class CByteStream;

struct PairedDevice {
    QString name;
    /// 48 bits.
    uint64_t address = 0;
};

/// The Bluetooth radio and the devices that it reaches. Tests replace it.
///
/// The host's own stack is the folder "devices/bluetooth": one link for each paired device to its
/// bound RFCOMM line, named by the 12 hexadecimal digits of its address and, after a blank, its
/// name. Pairing and power are the administrator's: the radio is on whenever the folder exists,
/// and no PIN is needed.
class CBluetoothStack {
public:
    virtual ~CBluetoothStack() = default;

    /// Empty when there is no radio.
    [[nodiscard]] virtual std::optional<bool> IsRadioOn() = 0;
    [[nodiscard]] virtual SystemError SetRadioOn(bool on) = 0;
    [[nodiscard]] virtual SystemError FindDevices(std::vector<PairedDevice>& devices) = 0;
    /// Opens the device's serial-port service.
    [[nodiscard]] virtual SystemError Connect(uint64_t address, std::string_view pin,
                                              CByteStream& stream) = 0;
};

/// Null restores the host's stack. The stack must outlive its use.
void SetBluetoothStack(CBluetoothStack* stack);
[[nodiscard]] CBluetoothStack& BluetoothStack();

} // namespace ks::platform
