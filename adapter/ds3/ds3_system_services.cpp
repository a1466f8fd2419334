#include "adapter/ds3/ds3_system_services.h"

#include "platform/registry.h"
#include "platform/terminal.h"
#include "platform/vibrator.h"

namespace ks {
namespace {

constexpr uint8_t kIdPacketType = 23;
constexpr uint8_t kIdPacketFlag = 1;

std::optional<int32_t> ReadSwitch(QStringView name) {
    return platform::registry::ReadNumber(u"HKLM\\DSIC\\DIPSW", name);
}

} // namespace

int32_t CDsicSystemServices::GetDeviceId(uint8_t* buffer, int32_t size) {
    const auto identifier = platform::DeviceIdentifier();
    if (!identifier || size < 0)
        return 0;
    return BuildIdPacket({buffer, static_cast<size_t>(size)}, *identifier, kIdPacketType,
                         kIdPacketFlag, IdPacketForm::Short);
}

int32_t CDsicSystemServices::Vibrate(int32_t duration) {
    platform::Vibrate(Milliseconds(duration));
    return 0;
}

int CDsicSystemServices::GetScannerSwitch() {
    switch (ReadSwitch(u"Scanner").value_or(-1)) {
    case 0: return 1;
    case 1:
    case 3: return 2;
    default: return -1;
    }
}

int CDsicSystemServices::GetKeypadSwitch() {
    return ReadSwitch(u"KeyPad") == 1 ? 1 : 2;
}

} // namespace ks
