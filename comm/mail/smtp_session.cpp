#include "comm/mail/smtp_session.h"

#include "base/base64.h"
#include "base/code_pages.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/translate.h"
#include "comm/mail/mime_composer.h"

#include <QDateTime>
#include <QSysInfo>

namespace ks {

struct SmtpReply {
    int code;
    /// What it means when another code comes.
    QStringView complaint;
};

namespace {

constexpr uint16_t kSmtpPort = 25;
constexpr size_t kCodeLength = 3;

constexpr SmtpReply kAccepted{250, u"Ошибка сервера SMTP"};
constexpr SmtpReply kGreeting{220, u"Сервер SMTP не доступен"};
constexpr SmtpReply kReadyForData{354, u"Сервер SMTP не готов для передачи"};
constexpr SmtpReply kFarewell{221, u"Сервер SMTP не завершил сессию"};
constexpr SmtpReply kPrompt{334, u"Нет приглашения аутентификации"};
constexpr SmtpReply kLoggedIn{235, u"Некорректные данные аутентификации"};

QString Complaint(int code, const SmtpReply& expected) {
    return Format(u"%d:%s", code, expected.complaint);
}

} // namespace

bool CSmtpSession::Connect(const MailServer& server, const MailLogin& login) {
    if (IsConnected())
        return true;
    if (!Open(server, kSmtpPort, login))
        return false;
    if (!ExpectReply(kGreeting))
        return Abort(Translate(kNoGreeting));
    const bool anonymous = login.user.isEmpty() && login.password.isEmpty();
    return (Greet() && (anonymous || AuthLogin(login))) || Abort(GetErrorText());
}

/// Any answer will do: a server that knows no EHLO may still take the mail.
bool CSmtpSession::Greet() {
    return SendCommand(FormatA("EHLO %s", QSysInfo::machineHostName())) &&
           (ReadReply() == ERROR_SUCCESS || Abort(Translate(kSocketError)));
}

bool CSmtpSession::AuthLogin(const MailLogin& login) {
    return SendCommand("AUTH LOGIN") && ExpectPrompt("username:") &&
           SendCommand(Base64Encode(WideToAnsi(login.user))) && ExpectPrompt("password:") &&
           Ask(Base64Encode(WideToAnsi(login.password)), kLoggedIn);
}

bool CSmtpSession::ExpectPrompt(std::string_view prompt) {
    if (!ExpectReply(kPrompt))
        return false;
    const std::string asked = Base64Decode(TrimA(std::string_view(m_reply).substr(kCodeLength)));
    return EqualsNoCaseA(UpToZero(asked), prompt) || Fail(Complaint(kPrompt.code, kPrompt));
}

bool CSmtpSession::Send(const MailMessage& message) {
    if (message.recipients.empty())
        return Fail(Translate(u"Нет получателей"));
    QString names = message.from.name + message.from.address;
    for (const MailAddress& recipient : message.recipients)
        names += recipient.name + recipient.address;
    return CheckSingleLine(names) && SendEnvelope(message) && SendContent(message);
}

bool CSmtpSession::SendEnvelope(const MailMessage& message) {
    if (!Ask(FormatA("MAIL FROM:<%s>", message.from.address), kAccepted))
        return false;
    for (const MailAddress& recipient : message.recipients) {
        if (!Ask(FormatA("RCPT TO:<%s>", recipient.address), kAccepted))
            return false;
    }
    return true;
}

bool CSmtpSession::SendContent(const MailMessage& message) {
    if (!Ask("DATA", kReadyForData))
        return false;
    const auto write = [this](std::string_view bytes) {
        return Socket().SendBytes(bytes) == ERROR_SUCCESS;
    };
    if (!ComposeMessage(message, platform::LocalTime(), write))
        return Abort(Translate(message.attachments.empty() ? kSocketError : kFileTransferError));
    return Ask("\r\n.", kAccepted);
}

void CSmtpSession::Quit() {
    if (IsConnected())
        Ask("QUIT", kFarewell);
    Socket().Close();
}

bool CSmtpSession::Ask(std::string_view command, const SmtpReply& expected) {
    return SendCommand(command) && ExpectReply(expected);
}

bool CSmtpSession::ExpectReply(const SmtpReply& expected) {
    const SystemError error = ReadReply();
    if (error && error != ERROR_TIMEOUT)
        return Abort(Translate(kSocketError));
    if (error || m_reply.size() < kCodeLength)
        return Abort(Translate(u"smtp сервер не отвечает"));
    const int code = ParseInt32(std::string_view(m_reply).substr(0, kCodeLength));
    return code == expected.code || Fail(Complaint(code, expected));
}

SystemError CSmtpSession::ReadReply() {
    const platform::CDeadline deadline(kMailTimeout);
    do {
        if (const SystemError error = Socket().ReadLine(m_reply, deadline))
            return error;
        if (m_reply.size() <= kCodeLength || m_reply[kCodeLength] != '-')
            return ERROR_SUCCESS;
    } while (!deadline.HasPassed());
    return ERROR_TIMEOUT;
}

} // namespace ks
