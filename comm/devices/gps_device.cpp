#include "comm/devices/gps_device.h"

#include <array>

namespace ks {
namespace {

constexpr int kBaudRate = 4800;
/// Half of what the reader holds, so that a backlog never pushes out a sentence that has begun.
constexpr size_t kReadSize = 512;
constexpr Milliseconds kRetryDelay = 1s;

} // namespace

bool CGpsDevice::Start() {
    if (m_thread.joinable())
        return true;
    if (m_port.OpenSerialPort(m_portName, kBaudRate) != ERROR_SUCCESS)
        return false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CGpsDevice::Stop() {
    if (!m_thread.joinable())
        return;
    m_stop.Set();
    m_thread.join();
    m_stop.Reset();
    m_port.Close();

    const std::lock_guard lock(m_mutex);
    m_reader = {};
}

std::optional<GpsPosition> CGpsDevice::GetPosition() const {
    const std::lock_guard lock(m_mutex);
    const GpsState& state = m_reader.GetState();
    if (!state.HasFix())
        return std::nullopt;
    return GpsPosition{FormatDegrees(state.latitude), FormatDegrees(state.longitude)};
}

void CGpsDevice::Run() {
    std::array<char, kReadSize> buffer;
    while (!m_stop.IsSet()) {
        size_t count = 0;
        if (m_port.Read(buffer, count, platform::kForever, &m_stop) == ERROR_SUCCESS) {
            const std::lock_guard lock(m_mutex);
            m_reader.Feed({buffer.data(), count});
        } else if (m_stop.Wait(kRetryDelay)) {
            return;
        }
    }
}

} // namespace ks
