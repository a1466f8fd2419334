#pragma once

#include "comm/mail/mail_job.h"
#include "comm/mail/mail_socket.h"

#include <QString>

#include <cstdint>
#include <string_view>

namespace ks {

struct MailServer {
    QString host;
    /// 0 is the service's own.
    uint16_t port = 0;
};

struct MailLogin {
    QString user;
    QString password;
};

/// What the two mail protocols have in common. A call that answers false leaves its reason in
/// GetErrorText. When a failure puts the dialogue out of step, the connection is dropped without
/// a farewell, so that the server carries out nothing that was left half done.
class CMailSession {
public:
    [[nodiscard]] bool IsConnected() const { return m_socket.IsOpen(); }
    [[nodiscard]] const QString& GetErrorText() const { return m_errorText; }

protected:
    static constexpr QStringView kSocketError = u"Ошибка socket";
    static constexpr QStringView kNoGreeting = u"Сервер не отвечает";

    explicit CMailSession(CMailJob& job) : m_socket(job.Cancellation()) {}
    ~CMailSession() = default;

    [[nodiscard]] CMailSocket& Socket() { return m_socket; }
    /// Also refuses a login that would break out of its command.
    [[nodiscard]] bool Open(const MailServer& server, uint16_t defaultPort, const MailLogin& login);
    /// Adds the line end.
    [[nodiscard]] bool SendCommand(std::string_view command);
    /// Refuses a text that would go on the wire as more than one line.
    [[nodiscard]] bool CheckSingleLine(QStringView text);

    /// Both answer false; Abort also drops the connection.
    bool Fail(QString text);
    bool Abort(QString text);

private:
    CMailSocket m_socket;
    QString m_errorText;
};

} // namespace ks
