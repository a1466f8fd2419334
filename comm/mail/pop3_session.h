#pragma once

#include "comm/mail/mail_message.h"
#include "comm/mail/mail_session.h"

#include <QString>

#include <optional>
#include <string>

namespace ks {

/// A POP3 client that logs in with USER and PASS. Messages are numbered from 1.
class CPop3Session : public CMailSession {
public:
    explicit CPop3Session(CMailJob& job) : CMailSession(job), m_job(job) {}

    /// Connects and logs in, unless it is connected already.
    [[nodiscard]] bool Connect(const MailServer& server, const MailLogin& login);
    /// Only now does the server carry out the deletions.
    void Disconnect();

    /// The number of messages.
    [[nodiscard]] std::optional<int> Stat();
    [[nodiscard]] std::optional<CMailHeaderList> FetchHeaders(int number);
    /// On success the attachments are safely in the folder.
    [[nodiscard]] std::optional<MailMessage> Retrieve(int number, const QString& folder);
    bool Delete(int number);

private:
    /// The texts for a status line that does not come. A time-out without a text of its own is
    /// reported as an empty reply.
    struct ReadFailure {
        QStringView broken;
        QStringView timedOut;
    };

    bool Login(const MailLogin& login);
    bool Ask(std::string_view command, ReadFailure failure = {kSocketError, {}});
    bool ReadReply(ReadFailure failure);

    CMailJob& m_job;
    std::string m_reply;
};

} // namespace ks
