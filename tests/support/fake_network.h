#pragma once

#include "platform/icmp.h"

#include <QtEndian>

#include <deque>
#include <functional>
#include <vector>

namespace ks::test {

/// Answers the program's pings while it lives, so that no packet leaves the machine. Like many
/// hosts, it grants raw sockets only.
class FakeNetwork {
public:
    using Packets = std::vector<platform::IcmpPacket>;
    /// What arrives after a request; it runs on the thread that pings.
    using Responder = std::function<Packets(const platform::IcmpPacket& request)>;

    explicit FakeNetwork(const Responder& responder) {
        platform::SetIcmpOpener([responder](const platform::IcmpOptions& options) {
            return options.access == platform::IcmpAccess::Raw ? std::make_unique<Socket>(responder)
                                                               : nullptr;
        });
    }
    FakeNetwork(const FakeNetwork&) = delete;
    FakeNetwork& operator=(const FakeNetwork&) = delete;
    ~FakeNetwork() { platform::SetIcmpOpener(nullptr); }

    /// What a healthy server sends back.
    static platform::IcmpPacket Echo(platform::IcmpPacket request) {
        request.bytes.front() = 0;
        return request;
    }

    /// The last number of the address that a request goes to.
    static int HostNumber(const platform::IcmpPacket& request) {
        return static_cast<int>(qFromBigEndian(request.address) & 0xFF);
    }

private:
    class Socket : public platform::CIcmpSocket {
    public:
        explicit Socket(Responder responder) : m_responder(std::move(responder)) {}

        SystemError Send(const platform::IcmpPacket& packet) override {
            const Packets packets = m_responder(packet);
            m_waiting.assign(packets.begin(), packets.end());
            return ERROR_SUCCESS;
        }

        SystemError Receive(platform::IcmpPacket& packet, platform::CDeadline deadline,
                            const platform::CEvent* stop) override {
            if (m_waiting.empty())
                return platform::WaitForAny({stop}, deadline) ? ERROR_OPERATION_ABORTED
                                                              : WSAETIMEDOUT;
            packet = m_waiting.front();
            m_waiting.pop_front();
            return ERROR_SUCCESS;
        }

    private:
        Responder m_responder;
        std::deque<platform::IcmpPacket> m_waiting;
    };
};

} // namespace ks::test
