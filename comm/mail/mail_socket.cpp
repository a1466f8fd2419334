#include "comm/mail/mail_socket.h"

#include "base/text.h"

#include <array>
#include <utility>

namespace ks {
namespace {

constexpr size_t kBlockSize = 16 * 1024;
constexpr size_t kLongestLine = 64 * 1024;

} // namespace

SystemError CMailSocket::Connect(QStringView host, uint16_t port) {
    Close();
    return m_stream.ConnectTcp(host, port, kMailTimeout, &m_cancel);
}

void CMailSocket::Close() {
    m_stream.Close();
    m_pending.clear();
}

SystemError CMailSocket::SendBytes(std::string_view bytes) {
    if (m_cancel.IsSet())
        return ERROR_OPERATION_ABORTED;
    // Each block has the whole time-out, so that a slow line is not taken for a dead one.
    for (size_t start = 0; start < bytes.size(); start += kBlockSize) {
        if (const SystemError error =
                m_stream.Write(bytes.substr(start, kBlockSize), kMailTimeout, &m_cancel))
            return error;
    }
    return ERROR_SUCCESS;
}

SystemError CMailSocket::ReadLine(std::string& line, platform::CDeadline deadline) {
    size_t end = 0;
    while ((end = m_pending.find('\n')) == std::string::npos) {
        if (m_pending.size() > kLongestLine)
            return ERROR_NOT_ENOUGH_MEMORY;
        if (const SystemError error = Fill(deadline))
            return error;
    }
    line = TrimRightA({m_pending.data(), end}, "\r");
    m_pending.erase(0, end + 1);
    return ERROR_SUCCESS;
}

SystemError CMailSocket::Receive(std::string& bytes) {
    const SystemError error = m_pending.empty() ? Fill(kMailTimeout) : ERROR_SUCCESS;
    bytes.clear();
    std::swap(bytes, m_pending);
    return error;
}

SystemError CMailSocket::Fill(platform::CDeadline deadline) {
    if (m_cancel.IsSet())
        return ERROR_OPERATION_ABORTED;
    std::array<char, kBlockSize> block;
    size_t count = 0;
    if (const SystemError error = m_stream.Read(block, count, deadline, &m_cancel))
        return error;
    m_pending.append(block.data(), count);
    return ERROR_SUCCESS;
}

} // namespace ks
