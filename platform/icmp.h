#pragma once

#include "platform/errors.h"
#include "platform/wait.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ks::platform {

/// A host may grant either kind of ICMP socket, or neither.
enum class IcmpAccess {
    /// Gets only the answers to its own requests, whose identifier the host chooses.
    Datagram,
    /// Gets every ICMP packet that reaches the host.
    Raw,
};

struct IcmpOptions {
    IcmpAccess access = IcmpAccess::Datagram;
    uint8_t ttl = 0;
    uint8_t tos = 0;
};

struct IcmpPacket {
    /// Of the other side, in network byte order.
    uint32_t address = 0;
    /// From the ICMP header on.
    std::string bytes;
};

class CIcmpSocket {
public:
    virtual ~CIcmpSocket() = default;

    [[nodiscard]] virtual SystemError Send(const IcmpPacket& packet) = 0;
    /// WSAETIMEDOUT at the deadline; ERROR_OPERATION_ABORTED once `stop` is set.
    [[nodiscard]] virtual SystemError Receive(IcmpPacket& packet, CDeadline deadline,
                                              const CEvent* stop) = 0;
};

/// Null when the host denies it.
[[nodiscard]] std::unique_ptr<CIcmpSocket> OpenIcmpSocket(const IcmpOptions& options);

/// Takes the host's place in OpenIcmpSocket, on any thread; null restores the host.
using IcmpOpener = std::function<std::unique_ptr<CIcmpSocket>(const IcmpOptions&)>;
void SetIcmpOpener(IcmpOpener opener);

} // namespace ks::platform
