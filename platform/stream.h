#pragma once

#include "platform/errors.h"
#include "platform/wait.h"

#include <QStringView>

#include <span>
#include <string>
#include <string_view>

namespace ks::platform {

/// A serial port or a TCP connection. No call blocks beyond its deadline (ERROR_TIMEOUT, or
/// WSAETIMEDOUT while connecting) or after `stop` is set (ERROR_OPERATION_ABORTED).
/// One thread uses a stream at a time.
class CByteStream {
public:
    /// Opens the link "devices/COMn" for "COMn:" as a raw 8N1 line that nobody else may use.
    /// 2 when there is no such port, 32 when it is in use, 5 when it is not ours to open.
    [[nodiscard]] SystemError OpenSerialPort(QStringView portName, int baudRate);
    /// The same for any host device.
    [[nodiscard]] SystemError OpenSerialDevice(const std::string& hostPath, int baudRate);
    /// A FIFO, or a serial line at the speed that it has, which is only listened to.
    [[nodiscard]] SystemError OpenInputDevice(const std::string& hostPath);
    /// Succeeds only when the connection is really made. Small writes are sent at once.
    [[nodiscard]] SystemError ConnectTcp(QStringView host, uint16_t port, CDeadline deadline,
                                         const CEvent* stop = nullptr);

    [[nodiscard]] bool IsOpen() const { return m_descriptor.IsOpen(); }
    void Close() { m_descriptor.Close(); }

    /// Waits for the first byte and takes what has arrived, so `count` is at least 1 on success.
    /// A peer that closed gives WSAECONNRESET, a line that hung up ERROR_BROKEN_PIPE.
    [[nodiscard]] SystemError Read(std::span<char> buffer, size_t& count, CDeadline deadline,
                                   const CEvent* stop = nullptr);
    /// Writes all the bytes or fails.
    [[nodiscard]] SystemError Write(std::string_view bytes, CDeadline deadline,
                                    const CEvent* stop = nullptr);

    /// For WaitForAny.
    [[nodiscard]] Waitable Readable() const { return {m_descriptor.Get(), Readiness::Readable}; }

private:
    CDescriptor m_descriptor;
    bool m_isSocket = false;
};

/// The host's IPv4 address in network byte order; WSAHOST_NOT_FOUND when it has none.
[[nodiscard]] SystemError ResolveHost(QStringView host, uint32_t& address, CDeadline deadline,
                                      const CEvent* stop = nullptr);

} // namespace ks::platform
