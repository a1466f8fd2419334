#pragma once

#include "comm/mail/mail_message.h"
#include "comm/mail/mail_session.h"

#include <QString>

#include <string>

namespace ks {

struct SmtpReply;

inline constexpr QStringView kFileTransferError = u"Ошибка передачи файла";

/// An SMTP client that logs in with AUTH LOGIN.
class CSmtpSession : public CMailSession {
public:
    explicit CSmtpSession(CMailJob& job) : CMailSession(job) {}

    /// Connects and greets, unless it is connected already. An empty login is not sent.
    [[nodiscard]] bool Connect(const MailServer& server, const MailLogin& login);
    /// Streams the attachments from their files. A message that fails half way is not delivered.
    [[nodiscard]] bool Send(const MailMessage& message);
    void Quit();

private:
    bool Greet();
    bool AuthLogin(const MailLogin& login);
    bool ExpectPrompt(std::string_view prompt);
    bool SendEnvelope(const MailMessage& message);
    bool SendContent(const MailMessage& message);
    bool Ask(std::string_view command, const SmtpReply& expected);
    bool ExpectReply(const SmtpReply& expected);
    SystemError ReadReply();

    /// The last line of the last reply.
    std::string m_reply;
};

} // namespace ks
