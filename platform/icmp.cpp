#include "platform/icmp.h"

#include <cerrno>
#include <mutex>

#include <netinet/in.h>
#include <sys/socket.h>

namespace ks::platform {
namespace {

constexpr size_t kLargestPacket = 65535;

std::mutex openerMutex;
IcmpOpener replacement;

class CHostIcmpSocket final : public CIcmpSocket {
public:
    CHostIcmpSocket(CDescriptor socket, IcmpAccess access)
        : m_socket(std::move(socket)), m_access(access) {}

    SystemError Send(const IcmpPacket& packet) override {
        const sockaddr_in to{.sin_family = AF_INET, .sin_addr = {packet.address}};
        const ssize_t sent = sendto(m_socket.Get(), packet.bytes.data(), packet.bytes.size(), 0,
                                    reinterpret_cast<const sockaddr*>(&to), sizeof to);
        return sent < 0 ? ErrorFromErrno(errno) : ERROR_SUCCESS;
    }

    SystemError Receive(IcmpPacket& packet, CDeadline deadline, const CEvent* stop) override {
        const auto ready = WaitForAny({stop, {m_socket.Get(), Readiness::Readable}}, deadline);
        if (ready != 1)
            return ready ? ERROR_OPERATION_ABORTED : WSAETIMEDOUT;

        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        packet.bytes.resize(kLargestPacket);
        const ssize_t size = recvfrom(m_socket.Get(), packet.bytes.data(), packet.bytes.size(), 0,
                                      reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0)
            return ErrorFromErrno(errno);
        packet.address = from.sin_addr.s_addr;
        packet.bytes.resize(static_cast<size_t>(size));
        if (m_access == IcmpAccess::Raw && size > 0) {
            const size_t ipHeaderWords = packet.bytes.front() & 0x0F;
            packet.bytes.erase(0, 4 * ipHeaderWords);
        }
        return ERROR_SUCCESS;
    }

private:
    const CDescriptor m_socket;
    const IcmpAccess m_access;
};

bool SetIpOption(const CDescriptor& socket, int option, int value) {
    return setsockopt(socket.Get(), IPPROTO_IP, option, &value, sizeof value) == 0;
}

} // namespace

std::unique_ptr<CIcmpSocket> OpenIcmpSocket(const IcmpOptions& options) {
    if (const std::lock_guard lock(openerMutex); replacement)
        return replacement(options);

    const int type = options.access == IcmpAccess::Raw ? SOCK_RAW : SOCK_DGRAM;
    CDescriptor descriptor(socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP));
    if (!descriptor.IsOpen() || !SetIpOption(descriptor, IP_TTL, options.ttl) ||
        !SetIpOption(descriptor, IP_TOS, options.tos))
        return nullptr;
    return std::make_unique<CHostIcmpSocket>(std::move(descriptor), options.access);
}

void SetIcmpOpener(IcmpOpener opener) {
    const std::lock_guard lock(openerMutex);
    replacement = std::move(opener);
}

} // namespace ks::platform
