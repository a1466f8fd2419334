#include "comm/mail/mail_client.h"

#include "base/paths.h"
#include "base/text.h"
#include "base/translate.h"
#include "base/zip.h"
#include "comm/mail/stored_names.h"
#include "platform/files.h"

#include <algorithm>
#include <thread>
#include <tuple>
#include <utility>

namespace ks {
namespace {

/// How long a job may go on after its window was closed without aborting it.
constexpr Milliseconds kUnwatchedJobLimit = 60s;

std::vector<MailAttachment> MatchingFiles(QStringView pattern) {
    std::vector<MailAttachment> files;
    if (pattern.isEmpty())
        return files;
    const QString folder = SplitPath(pattern).folder;
    for (const QString& name : ListFolderFiles(pattern))
        files.push_back({JoinPath(folder, name), name});
    return files;
}

/// The path itself, or else the first of "pack (2).zip", "pack (3).zip"... where there is no file.
QString FreePath(const QString& path) {
    const PathParts parts = SplitPath(path);
    CStoredNames names;
    std::ignore = names.Take(parts.name);
    QString free = path;
    while (platform::GetFileInfo(free))
        free = JoinPath(parts.folder, names.Take(parts.name));
    return free;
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
    if (mail.archivePath.isEmpty() || message.attachments.empty())
        return m_smtp.Send(message) || fail(m_smtp.GetErrorText());

    // Built where no file is, so that it can take the place of none, a source among them; it
    // travels under the name that was asked for.
    QStringList sources;
    for (const MailAttachment& file : message.attachments)
        sources.append(file.path);
    const QString built = FreePath(mail.archivePath);
    const bool packed = CreateZipArchive(sources, built, {}, false) == RESULT_OK;
    message.attachments = {{built, SplitPath(mail.archivePath).name}};
    const bool sent = packed && m_smtp.Send(message);
    static_cast<void>(platform::RemoveFile(built));
    if (!packed)
        return fail(Translate(kFileTransferError));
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
    return ReceivedMail{.found = true,
                        .text = TrimRightW(message->text),
                        .archivesUnpacked = UnpackArchives(*message, folder)};
}

bool CMailClient::UnpackArchives(const MailMessage& message, const QString& folder) {
    // An archive keeps its name until the end, so that no entry can be written over it.
    CStoredNames names;
    for (const MailAttachment& file : message.attachments)
        std::ignore = names.Take(file.name);
    const EntryPlacement place = [&](const QString& path) { return names.Take(path); };

    for (const MailAttachment& file : message.attachments) {
        if (!file.path.endsWith(u".zip", Qt::CaseInsensitive))
            continue;
        // What could not be unpacked stays packed, so that nothing of the message is lost.
        if (const Result result = ExtractZipArchive(file.path, {}, folder, place))
            return Fail(Translate(ResultText(result)));
        static_cast<void>(platform::RemoveFile(file.path));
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
