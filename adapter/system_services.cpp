#include "adapter/system_services.h"

#include "platform/power.h"

#include <algorithm>
#include <numeric>

namespace ks {

int32_t CSystemServices::GetBatteryStatus() {
    const uint8_t percent = platform::GetPowerStatus().batteryPercent;
    return percent == platform::kBatteryPercentUnknown ? -1 : percent;
}

int32_t BuildIdPacket(std::span<uint8_t> buffer, std::span<const uint8_t> identifier, uint8_t type,
                      uint8_t flag, IdPacketForm form) {
    constexpr size_t kHeaderSize = 4;
    if (buffer.size() <= kHeaderSize || identifier.empty())
        return 0;
    const auto packet = buffer.first(std::min(buffer.size(), kHeaderSize + identifier.size()));
    std::copy_n(identifier.begin(), packet.size() - kHeaderSize, packet.begin() + kHeaderSize);
    packet[0] = type;
    packet[1] = static_cast<uint8_t>(form == IdPacketForm::Long ? packet.size() + kHeaderSize
                                                                : packet.size() * 2);
    packet[2] = flag;
    packet[3] = 0;
    packet[3] = static_cast<uint8_t>(std::accumulate(packet.begin(), packet.end(), 0));
    return static_cast<int32_t>(packet.size());
}

} // namespace ks
