#pragma once

#include "adapter/contract.h"
#include "platform/stream.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

/// Bluetooth and the serial link. As it stands it leaves both to the platform; a device with a
/// link of its own overrides the search and LinkOpen, and builds them from the protected part.
class CLinkService {
public:
    virtual ~CLinkService() = default;

    virtual int32_t GetLinkKinds(LinkKindsInfo* info);

    virtual bool IsBluetoothAvailable() { return false; }
    virtual bool BluetoothOn() { return true; }
    virtual void BluetoothOff() {}

    virtual int32_t BluetoothSearchBegin() { return 0; }
    /// Hands out the devices given to AddFoundDevice, in their order.
    virtual bool BluetoothSearchNext(int32_t timeout, BluetoothDeviceRecord* device);
    virtual void BluetoothSearchEnd() { ClearFoundDevices(); }

    /// The service has one port, so the other calls ignore the handle.
    virtual int32_t LinkOpen(const BluetoothDeviceRecord* /*peer*/) { return 0; }
    virtual void LinkClose(int32_t /*link*/) { m_port.Close(); }
    /// Both give the number of bytes, 0 on failure. A read takes what is there and never waits.
    virtual int32_t LinkWrite(int32_t link, const char* data, int32_t size);
    virtual int32_t LinkRead(int32_t link, char* buffer, int32_t size);

protected:
    struct DeviceAddress {
        uint16_t upper = 0;
        uint32_t lower = 0;
    };

    void ClearFoundDevices();
    void AddFoundDevice(const BluetoothDeviceRecord& device) { m_found.push_back(device); }
    [[nodiscard]] int GetFoundDeviceCount() const { return static_cast<int>(m_found.size()); }

    /// Opens "COMn:" as the service's port, at 115200 8N1. Gives 0 or a result code.
    [[nodiscard]] int32_t ConfigurePort(QStringView portName);
    [[nodiscard]] static int32_t MapOpenError(SystemError error);
    [[nodiscard]] static DeviceAddress ParseDeviceAddress(QStringView address);
    /// Copies the low byte of each character that fits, with no terminator; gives their number.
    static size_t CopyToNarrow(std::u16string_view text, std::span<char> buffer);

private:
    platform::CByteStream m_port;
    std::vector<BluetoothDeviceRecord> m_found;
    size_t m_nextFound = 0;
};

} // namespace ks
