#pragma once

#include "platform/stream.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

/// How long a mail server may keep us waiting at any one step.
inline constexpr Milliseconds kMailTimeout = 10s;

/// A connection to a mail server that can be read by lines, however the server cuts its packets.
/// A wait that runs out gives ERROR_TIMEOUT.
class CMailSocket {
public:
    /// Setting `cancel` fails every call at once.
    explicit CMailSocket(const platform::CEvent& cancel) : m_cancel(cancel) {}

    [[nodiscard]] SystemError Connect(QStringView host, uint16_t port);
    [[nodiscard]] bool IsOpen() const { return m_stream.IsOpen(); }
    void Close();

    [[nodiscard]] SystemError SendBytes(std::string_view bytes);
    /// The next line without its line end. One of absurd length is a failure.
    [[nodiscard]] SystemError ReadLine(std::string& line, platform::CDeadline deadline);
    /// Whatever has arrived, at least one byte.
    [[nodiscard]] SystemError Receive(std::string& bytes);

private:
    SystemError Fill(platform::CDeadline deadline);

    const platform::CEvent& m_cancel;
    platform::CByteStream m_stream;
    /// Received, but not handed out yet.
    std::string m_pending;
};

} // namespace ks
