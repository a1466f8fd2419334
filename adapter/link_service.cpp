#include "adapter/link_service.h"

#include <algorithm>

namespace ks {
namespace {

constexpr int kBaudRate = 115200;
constexpr Milliseconds kWriteTimeout = 5000ms;
constexpr Milliseconds kWriteTimePerByte = 10ms;

// The program's result codes for a link that does not open.
constexpr int32_t kPortNotFound = -3006;
constexpr int32_t kPortBusy = -3007;
constexpr int32_t kLinkFailed = -3022;

} // namespace

int32_t CLinkService::GetLinkKinds(LinkKindsInfo* info) {
    *info = {LinkKindsInfo::kPlatform, LinkKindsInfo::kPlatform, LinkKindsInfo::kPlatform};
    return 0;
}

bool CLinkService::BluetoothSearchNext(int32_t, BluetoothDeviceRecord* device) {
    if (m_nextFound >= m_found.size())
        return false;
    *device = m_found[m_nextFound++];
    return true;
}

int32_t CLinkService::LinkWrite(int32_t, const char* data, int32_t size) {
    if (size <= 0)
        return 0;
    const Milliseconds timeout = kWriteTimeout + size * kWriteTimePerByte;
    return m_port.Write({data, static_cast<size_t>(size)}, timeout) == ERROR_SUCCESS ? size : 0;
}

int32_t CLinkService::LinkRead(int32_t, char* buffer, int32_t size) {
    size_t count = 0;
    if (size <= 0 || m_port.Read({buffer, static_cast<size_t>(size)}, count, 0ms) != ERROR_SUCCESS)
        return 0;
    return static_cast<int32_t>(count);
}

void CLinkService::ClearFoundDevices() {
    m_found.clear();
    m_nextFound = 0;
}

int32_t CLinkService::ConfigurePort(QStringView portName) {
    const SystemError error = m_port.OpenSerialPort(portName, kBaudRate);
    return error ? MapOpenError(error) : 0;
}

int32_t CLinkService::MapOpenError(SystemError error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return kPortNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return kPortBusy;
    default: return kLinkFailed;
    }
}

CLinkService::DeviceAddress CLinkService::ParseDeviceAddress(QStringView address) {
    return {address.left(4).toUShort(nullptr, 16), address.right(8).toUInt(nullptr, 16)};
}

size_t CLinkService::CopyToNarrow(std::u16string_view text, std::span<char> buffer) {
    text = text.substr(0, buffer.size());
    std::ranges::transform(text, buffer.begin(), [](char16_t c) { return static_cast<char>(c); });
    return text.size();
}

} // namespace ks
