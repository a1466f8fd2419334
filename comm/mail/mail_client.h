#pragma once

#include "base/result.h"
#include "comm/mail/mail_job.h"
#include "comm/mail/pop3_session.h"
#include "comm/mail/smtp_session.h"
#include "platform/dial_up.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ks {

/// A server with an empty host is not contacted.
struct MailAccount {
    QString senderName;
    QString senderAddress;
    /// For both servers.
    MailLogin login;
    /// The dial-up entry; empty uses the network as it is.
    QString connectionName;
    MailServer smtpServer;
    MailServer pop3Server;
};

struct OutgoingMail {
    /// "Name <address>" or a bare address, several of them joined by ";".
    QString recipients;
    QString subject;
    QString text;
    /// Every file that matches is attached; empty for none.
    QString filePattern;
    /// When given, the files travel in one zip archive of that name. It is made under a name that
    /// no file has, so that every file stays as it was, and deleted again.
    QString archivePath;
};

struct ReceivedMail {
    bool found = false;
    QString text;
    /// False when an archive among the files could not be unpacked: it stays in the folder as it
    /// came, and GetLastErrorText says why. Archives after it stay packed too.
    bool archivesUnpacked = true;
};

/// Sends or fetches mail for one command. A call that fails leaves its reason, translated, in
/// GetLastErrorText.
class CMailClient {
public:
    /// Shows a modal wait until `job` is finished, or the user ends it: then the reason is
    /// returned.
    using WaitDialog = std::function<Result(const CMailJob& job)>;

    explicit CMailClient(MailAccount account);
    ~CMailClient() { Disconnect(); }

    /// The names of the dial-up entries.
    [[nodiscard]] static QStringList ListConnections();

    /// Dials if the account says so, then logs in to its servers.
    [[nodiscard]] bool Connect();
    /// Ends the sessions, and hangs up a connection that this client dialled.
    void Disconnect();

    [[nodiscard]] bool Send(const OutgoingMail& mail);

    /// Fetches the first message of that subject, whatever its case: saves its attachments in the
    /// folder, unpacks the archives among them, and deletes it on the server, but never before its
    /// attachments are on the disk. Nothing that the message brings takes the place of another
    /// file that it brought: a name that it took already, in any case, gets a number, as
    /// "data (2).txt". Empty when no message could be received; a message whose archive could not
    /// be unpacked is received all the same.
    [[nodiscard]] std::optional<ReceivedMail> Receive(const QString& subject,
                                                      const QString& folder);
    /// Connect and Receive on a worker thread while `dialog` runs. A job that the user aborts
    /// leaves the message on the server.
    [[nodiscard]] std::optional<ReceivedMail>
    ReceiveWithProgress(const QString& subject, const QString& folder, const WaitDialog& dialog);

    [[nodiscard]] const QString& GetLastErrorText() const { return m_errorText; }

private:
    bool Dial();
    std::optional<ReceivedMail> Fetch(int number, const QString& folder);
    bool UnpackArchives(const MailMessage& message, const QString& folder);
    bool Fail(QString text);

    const MailAccount m_account;
    CMailJob m_job;
    CSmtpSession m_smtp;
    CPop3Session m_pop3;
    std::optional<platform::DialHandle> m_dialHandle;
    QString m_errorText;
};

} // namespace ks
