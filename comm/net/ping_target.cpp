#include "comm/net/ping_target.h"

#include "platform/icmp.h"
#include "platform/stream.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <atomic>

namespace ks {
namespace {

using platform::IcmpAccess;

constexpr char ICMP_ECHO_REPLY = 0;
constexpr char ICMP_ECHO_REQUEST = 8;

// The echo header: type, code, checksum, identifier and sequence number.
constexpr size_t kChecksumOffset = 2;
constexpr size_t kIdentifierOffset = 4;
constexpr size_t kSequenceOffset = 6;
constexpr size_t kHeaderSize = 8;
constexpr size_t kTicksSize = 4;

constexpr size_t kMaxDataSize = 65495;
constexpr char kFiller = 'E';

uint16_t WordAt(std::string_view packet, size_t offset) {
    return qFromLittleEndian<uint16_t>(packet.data() + offset);
}

/// RFC 1071.
uint16_t InternetChecksum(std::string_view packet) {
    uint32_t sum = 0;
    for (size_t i = 0; i < packet.size(); ++i)
        sum += static_cast<unsigned char>(packet[i]) << (i % 2 * 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

std::string BuildEchoRequest(PingMethod method, size_t dataSize) {
    static std::atomic<uint16_t> lastSequence = 0;
    const bool raw = method == PingMethod::RawSocket;

    std::string packet(kHeaderSize + (raw ? kTicksSize : 0), '\0');
    packet.front() = ICMP_ECHO_REQUEST;
    qToLittleEndian(static_cast<uint16_t>(QCoreApplication::applicationPid()),
                    &packet[kIdentifierOffset]);
    if (raw)
        qToLittleEndian(platform::TickCount(), &packet[kHeaderSize]);
    else
        qToLittleEndian<uint16_t>(++lastSequence, &packet[kSequenceOffset]);
    packet.append(std::min(dataSize, kMaxDataSize), kFiller);
    qToLittleEndian(InternetChecksum(packet), &packet[kChecksumOffset]);
    return packet;
}

/// Every server is asked with the same identifier, so only the address tells a late answer of the
/// one before apart. On loopback a raw socket also hears its own request.
bool Answers(const platform::IcmpPacket& packet, const platform::IcmpPacket& request,
             IcmpAccess access) {
    if (packet.address != request.address || packet.bytes.size() < kHeaderSize ||
        packet.bytes.front() == ICMP_ECHO_REQUEST)
        return false;
    const auto same = [&](size_t offset) {
        return WordAt(packet.bytes, offset) == WordAt(request.bytes, offset);
    };
    return same(kSequenceOffset) && (access == IcmpAccess::Datagram || same(kIdentifierOffset));
}

bool IsGoodAnswer(std::string_view answer, PingMethod method) {
    return answer.front() == ICMP_ECHO_REPLY &&
           (method == PingMethod::RawSocket ||
            answer.find_first_not_of(kFiller, kHeaderSize) == std::string_view::npos);
}

} // namespace

SystemError CPingTarget::Ping(const platform::CEvent* stop) const {
    if (m_method != PingMethod::Icmp && m_method != PingMethod::RawSocket)
        return ERROR_INVALID_PARAMETER;

    platform::IcmpPacket request{.bytes = BuildEchoRequest(m_method, m_dataSize)};
    if (const SystemError error = platform::ResolveHost(m_host, request.address, m_timeout, stop))
        return error;

    // Each method has its own kind of socket, but makes do with the other where that is denied.
    IcmpAccess access = m_method == PingMethod::Icmp ? IcmpAccess::Datagram : IcmpAccess::Raw;
    auto socket = platform::OpenIcmpSocket({access, m_ttl, m_tos});
    if (!socket) {
        access = access == IcmpAccess::Raw ? IcmpAccess::Datagram : IcmpAccess::Raw;
        socket = platform::OpenIcmpSocket({access, m_ttl, m_tos});
    }
    if (!socket)
        return ERROR_ACCESS_DENIED;

    const platform::CDeadline deadline(m_timeout);
    if (const SystemError error = socket->Send(request))
        return error;
    do {
        platform::IcmpPacket packet;
        if (const SystemError error = socket->Receive(packet, deadline, stop))
            return error;
        if (Answers(packet, request, access))
            return IsGoodAnswer(packet.bytes, m_method) ? ERROR_SUCCESS : ERROR_UNEXP_NET_ERR;
    } while (!deadline.HasPassed());
    return WSAETIMEDOUT;
}

} // namespace ks
