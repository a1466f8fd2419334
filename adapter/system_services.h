#pragma once

#include "adapter/contract.h"

#include <span>

namespace ks {

/// The device's own services. Each answers neutrally until a device build overrides it.
class CSystemServices {
public:
    virtual ~CSystemServices() = default;

    virtual int32_t InitDevice() { return 0; }
    virtual int32_t ExitDevice() { return 0; }
    /// These two are also called off the UI thread.
    virtual int32_t GetDeviceId(uint8_t* buffer, int32_t size) = 0;
    virtual const char16_t* GetModelName() = 0;
    /// In percent; -1 when the charge is not known.
    virtual int32_t GetBatteryStatus();
    virtual int32_t GetDisplayMetrics(DisplayMetricsInfo*) { return 0; }
    virtual int32_t GetBrushTable(BrushEntry**) { return 0; }
    virtual int32_t FilterMessage(const Message&) { return ADAPTER_NOT_HANDLED; }

    virtual int32_t Beep(int32_t /*volume*/, int32_t /*frequency*/, int32_t /*duration*/) {
        return 0;
    }
    virtual int32_t Vibrate(int32_t /*duration*/) { return 0; }
    virtual int32_t Reboot() { return 0; }
    virtual int32_t DoSystemOp18() { return 0; }
    virtual int32_t DoSystemOp19() { return 0; }
    virtual int32_t SetShellMode(int32_t /*take*/) { return 0; }
    virtual int32_t PowerOff() { return 0; }
    virtual int32_t EnterShellMode() { return 0; }

    virtual bool IsKeepAwakeSupported() { return false; }
    virtual int32_t KeepAwakeStart() { return 0; }
    virtual int32_t KeepAwakeStop() { return 0; }

    virtual int32_t GPSStart() { return 0; }
    virtual int32_t GPSStop() { return 0; }
    virtual int32_t GPSGetDefaultPort(char16_t* /*buffer*/, int32_t /*size*/) { return 0; }
};

enum class IdPacketForm { Short, Long };

/// Writes {type, length code, flag, checksum, identifier}, cutting the identifier to the buffer.
/// Gives the packet's length, 0 when no byte of the identifier fits.
[[nodiscard]] int32_t BuildIdPacket(std::span<uint8_t> buffer, std::span<const uint8_t> identifier,
                                    uint8_t type, uint8_t flag, IdPacketForm form);

} // namespace ks
