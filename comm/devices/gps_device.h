#pragma once

#include "comm/devices/nmea_reader.h"
#include "platform/stream.h"
#include "platform/wait.h"

#include <QString>

#include <mutex>
#include <optional>
#include <thread>

namespace ks {

/// Decimal degrees as text, such as "48.1173"; south and west are negative.
struct GpsPosition {
    QString latitude;
    QString longitude;
};

/// A GPS receiver on a serial port, which a thread of its own reads.
class CGpsDevice {
public:
    CGpsDevice() = default;
    ~CGpsDevice() { Stop(); }

    /// Such as "COM3:"; it takes effect at the next Start.
    void SetPort(const QString& portName) { m_portName = portName; }

    /// False when the port does not open. Each start begins without a fix.
    [[nodiscard]] bool Start();
    void Stop();

    /// Both coordinates of one moment; empty while stopped or without a fix.
    [[nodiscard]] std::optional<GpsPosition> GetPosition() const;

private:
    void Run();

    QString m_portName;
    platform::CByteStream m_port;
    platform::CEvent m_stop;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    CNmeaReader m_reader;
};

} // namespace ks
