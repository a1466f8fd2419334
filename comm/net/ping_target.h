#pragma once

#include "platform/clock.h"
#include "platform/errors.h"

#include <QString>

#include <cstdint>

namespace ks::platform {
class CEvent;
}

namespace ks {

inline constexpr SystemError ERROR_UNEXP_NET_ERR = 59;

/// The values of the setting "Method". A server with any other value is never pinged.
enum class PingMethod {
    /// A plain echo whose data must come back unchanged.
    Icmp = 1,
    /// An echo that carries the process id and the tick count.
    RawSocket = 2,
};

/// One polled server.
class CPingTarget {
public:
    void SetMethod(PingMethod method) { m_method = method; }
    /// A name or a dotted address.
    void SetHost(const QString& host) { m_host = host; }
    void SetTtl(uint8_t ttl) { m_ttl = ttl; }
    void SetTimeout(Milliseconds timeout) { m_timeout = timeout; }
    void SetDataSize(uint16_t size) { m_dataSize = size; }
    void SetTos(uint8_t tos) { m_tos = tos; }

    /// Sends one echo request. 0 when the server itself answered in time; WSAETIMEDOUT when it did
    /// not, whatever else arrived; 59 for a wrong answer. Setting `stop` ends the wait.
    [[nodiscard]] SystemError Ping(const platform::CEvent* stop = nullptr) const;

private:
    PingMethod m_method = PingMethod::Icmp;
    QString m_host = QStringLiteral("localhost");
    uint8_t m_ttl = 10;
    Milliseconds m_timeout = 5000ms;
    uint16_t m_dataSize = 32;
    uint8_t m_tos = 0;
};

} // namespace ks
