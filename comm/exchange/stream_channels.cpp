#include "comm/exchange/stream_channels.h"

#include "base/format.h"
#include "base/settings/settings.h"
#include "base/text.h"

namespace ks {
namespace {

constexpr Milliseconds kConnectTimeout = 5s;
constexpr Milliseconds kWriteTimeout = 5s;
constexpr Milliseconds kWriteTimeoutPerByte = 10ms;

} // namespace

platform::CByteStream& CStreamChannel::FreshStream() {
    m_stream.Close();
    m_readFailed = m_writeFailed = false;
    return m_stream;
}

void CStreamChannel::Close(Radio) {
    m_stream.Close();
}

Result CStreamChannel::Read(std::span<char> buffer, size_t& count) {
    const SystemError error = IsOpen() ? m_stream.Read(buffer, count, 0ms) : ERROR_INVALID_HANDLE;
    if (error != ERROR_SUCCESS)
        count = 0;
    m_readFailed = error != ERROR_SUCCESS && error != ERROR_TIMEOUT;
    return RESULT_OK;
}

size_t CStreamChannel::Write(std::string_view bytes) {
    if (!IsOpen() || m_writeFailed)
        return 0;
    const Milliseconds timeout = kWriteTimeout + kWriteTimeoutPerByte * std::ssize(bytes);
    if (m_stream.Write(bytes, timeout, StopEvent()) == ERROR_SUCCESS)
        return bytes.size();
    // Some of the bytes may be out, so another try on this connection would repeat them.
    m_writeFailed = AutoReconnect();
    return 0;
}

void CStreamChannel::WaitForData(platform::CDeadline deadline, Milliseconds pollInterval,
                                 const platform::CEvent* wake) {
    // A line that has hung up is always readable.
    if (m_readFailed && IsOpen())
        CChannel::WaitForData(deadline, pollInterval, wake);
    else
        (void)platform::WaitForAny({m_stream.Readable(), wake, StopEvent()}, deadline);
}

Result CSerialChannel::Connect() {
    switch (const SystemError error = FreshStream().OpenSerialPort(GetName(), kSerialBaudRate)) {
    case ERROR_FILE_NOT_FOUND: return RESULT_PORT_UNAVAILABLE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return RESULT_PORT_BUSY;
    default: return error;
    }
}

CTcpChannel::CTcpChannel(QStringView host, int port, const CommunicationSettings& settings)
    : CStreamChannel(Format(u"%s:%04i", host, port), settings.tcpIpBuffSize,
                     Milliseconds(settings.tcpIpPingTimeout)),
      m_host(TrimW(host)), m_port(static_cast<uint16_t>(port)) {
    if (m_host.isEmpty())
        m_host = settings.defaultPcHost;
}

Result CTcpChannel::Connect() {
    const SystemError error =
        FreshStream().ConnectTcp(m_host, m_port, kConnectTimeout, StopEvent());
    return error == ERROR_SUCCESS ? RESULT_OK : RESULT_CANNOT_CONNECT;
}

Result CTcpChannel::Read(std::span<char> buffer, size_t& count) {
    const Result result = CStreamChannel::Read(buffer, count);
    if (!HasReadFailed())
        return result;
    return IsOpen() ? RESULT_SOCKET_CLOSED : RESULT_SOCKET_IOCTL_FAILED;
}

} // namespace ks
