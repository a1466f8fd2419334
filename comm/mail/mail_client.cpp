#include "comm/mail/mail_client.h"

#include "base/paths.h"
#include "base/text.h"
#include "base/translate.h"
#include "base/zip.h"
#include "platform/files.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace ks {
namespace {

/// How long a job may go on after its window was closed without aborting it.
constexpr Milliseconds kUnwatchedJobLimit = 60s;

QStringList MatchingFiles(QStringView pattern) {
    QStringList paths;
    if (pattern.isEmpty())
        return paths;
    const QString folder = SplitPath(pattern).folder;
    for (const QString& name : ListFolderFiles(pattern))
        paths.append(JoinPath(folder, name));
    return paths;
}

QString DialErrorText(platform::DialError error) {
    return FormatTranslated(u"Ошибка службы удаленного доступа: 0x%X", error);
}

} // namespace

CMailClient::CMailClient(MailAccount account)
    : m_account(std::move(account)), m_smtp(m_job), m_pop3(m_job) {}

QStringList CMailClient::ListConnections() {
    return platform::DialUpService().ListEntries();
}

bool CMailClient::Connect() {
    m_errorText.clear();
    if (!Dial())
        return false;
    if (!m_account.smtpServer.host.isEmpty() &&
        !m_smtp.Connect(m_account.smtpServer, m_account.login))
        return Fail(
            FormatTranslated(u"Ошибка при подключении к серверу SMTP: %s", m_smtp.GetErrorText()));
    if (!m_account.pop3Server.host.isEmpty() &&
        !m_pop3.Connect(m_account.pop3Server, m_account.login))
        return Fail(
            FormatTranslated(u"Ошибка при подключении к серверу POP3: %s", m_pop3.GetErrorText()));
    return true;
}

bool CMailClient::Dial() {
    platform::CDialUpService& service = platform::DialUpService();
    const QString& entry = m_account.connectionName;
    if (entry.isEmpty() || service.IsConnected(entry))
        return true;

    platform::DialParameters parameters;
    if (const platform::DialError error = service.GetParameters(entry, parameters))
        return Fail(DialErrorText(error));
    if (!parameters.hasPassword)
        return Fail(Translate(u"У соединения не указан пароль."));
    platform::DialHandle handle{};
    if (const platform::DialError error = service.Dial(parameters, handle))
        return Fail(DialErrorText(error));
    m_dialHandle = handle;
    return true;
}

void CMailClient::Disconnect() {
    m_smtp.Quit();
    m_pop3.Disconnect();
    if (const auto handle = std::exchange(m_dialHandle, std::nullopt))
        platform::DialUpService().HangUp(*handle);
}

bool CMailClient::Send(const OutgoingMail& mail) {
    m_errorText.clear();
    const auto fail = [this](const QString& reason) {
        return Fail(FormatTranslated(u"Ошибка при отправлении почты: %s", reason));
    };
    MailMessage message{.from = {m_account.senderAddress, m_account.senderName},
                        .recipients = ParseRecipients(mail.recipients),
                        .subject = mail.subject,
                        .text = mail.text,
                        .attachments = MatchingFiles(mail.filePattern)};
    if (mail.archivePath.isEmpty() || message.attachments.isEmpty())
        return m_smtp.Send(message) || fail(m_smtp.GetErrorText());

    const bool replacesSource = std::ranges::any_of(message.attachments, [&](const QString& path) {
        return platform::IsSameFile(path, mail.archivePath);
    });
    if (CreateZipArchive(message.attachments, mail.archivePath, {}, false) != RESULT_OK)
        return fail(Translate(kFileTransferError));
    message.attachments = {mail.archivePath};
    const bool sent = m_smtp.Send(message);
    // An archive that took the place of one of its files holds the only copy of it.
    if (sent || !replacesSource)
        static_cast<void>(platform::RemoveFile(mail.archivePath));
    return sent || fail(m_smtp.GetErrorText());
}

std::optional<ReceivedMail> CMailClient::Receive(const QString& subject, const QString& folder) {
    m_errorText.clear();
    m_job.SetStage(MailStage::Counting);
    const std::optional<int> count = m_pop3.Stat();
    if (!count) {
        Fail(FormatTranslated(u"Ошибка при попытке получить количество сообщений: %s",
                              m_pop3.GetErrorText()));
        return std::nullopt;
    }

    for (int checked = 0; checked < *count; ++checked) {
        const int number = checked + 1;
        m_job.SetMessage(number, *count);
        m_job.SetStage(MailStage::Checking);
        const std::optional<CMailHeaderList> headers = m_pop3.FetchHeaders(number);
        if (!headers) {
            Fail(m_pop3.GetErrorText());
            return std::nullopt;
        }
        if (headers->Find(u"subject").compare(subject, Qt::CaseInsensitive) == 0)
            return Fetch(number, folder.contains(u'\\') ? folder : folder + u'\\');
    }
    return ReceivedMail{};
}

std::optional<ReceivedMail> CMailClient::Fetch(int number, const QString& folder) {
    m_job.SetStage(MailStage::Retrieving);
    const std::optional<MailMessage> message = m_pop3.Retrieve(number, folder);
    if (!message) {
        Fail(m_pop3.GetErrorText());
        return std::nullopt;
    }

    // A mailbox that refuses the deletion has still delivered. A cancelled job sends no command.
    m_job.SetStage(MailStage::Deleting);
    if (!m_pop3.Delete(number) && m_job.Cancellation().IsSet())
        return std::nullopt;

    m_job.SetStage(MailStage::Unpacking);
    if (!UnpackArchives(*message, folder))
        return std::nullopt;
    return ReceivedMail{.found = true, .text = TrimRightW(message->text)};
}

bool CMailClient::UnpackArchives(const MailMessage& message, const QString& folder) {
    for (const QString& path : message.attachments) {
        if (!path.endsWith(u".zip", Qt::CaseInsensitive))
            continue;
        if (const Result result = ExtractZipArchive(path, {}, folder))
            return Fail(Translate(ResultText(result)));
        static_cast<void>(platform::RemoveFile(path));
    }
    return true;
}

std::optional<ReceivedMail> CMailClient::ReceiveWithProgress(const QString& subject,
                                                             const QString& folder,
                                                             const WaitDialog& dialog) {
    std::optional<ReceivedMail> received;
    platform::CEvent finished;
    m_job.SetStage(MailStage::Starting);
    std::thread worker([&] {
        if (Connect())
            received = Receive(subject, folder);
        m_job.SetStage(MailStage::Finished);
        finished.Set();
    });

    Result outcome = dialog(m_job);
    if (outcome == RESULT_OK && !finished.Wait(kUnwatchedJobLimit))
        outcome = RESULT_WAIT_ABORTED;
    if (outcome != RESULT_OK)
        m_job.Cancellation().Set();
    worker.join();

    // A job that was complete before the cancel reached it stands, and its QUIT must go out.
    if (received)
        m_job.Cancellation().Reset();
    else if (outcome != RESULT_OK)
        Fail(Translate(ResultText(outcome)));
    return received;
}

bool CMailClient::Fail(QString text) {
    m_errorText = std::move(text);
    return false;
}

} // namespace ks
