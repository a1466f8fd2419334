#pragma once

#include "comm/exchange/channel.h"

namespace ks {

struct BluetoothTarget {
    QString name;
    /// 12 hexadecimal digits.
    QString address;
    QString passkey;
};

/// A channel to the device through the adapter's link service or the platform's, as the manager has
/// chosen. With neither, the channel opens without complaint and carries nothing.
///
/// Open switches the radio on, and destroying the channel switches it off.
[[nodiscard]] std::unique_ptr<CChannel>
CreateBluetoothChannel(BluetoothTarget target, const CommunicationSettings& settings,
                       const CBluetoothManager& bluetooth);

/// False when the manager has chosen neither link service, so that a channel would carry nothing.
[[nodiscard]] bool OffersBluetoothChannels(const CBluetoothManager& bluetooth);

} // namespace ks
