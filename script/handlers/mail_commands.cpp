// ПочтаОтправить and ПочтаПолучить.

#include "shell/runtime_view.h"

#include "base/paths.h"
#include "comm/mail/mail_client.h"
#include "comm/mail/mime_codecs.h"
#include "platform/files.h"
#include "platform/power.h"
#include "script/handlers/command_call.h"
#include "shell/dialogs/wait_dialogs.h"

namespace ks {
namespace {

constexpr QStringView kNoDialUp = u"default";

// The free memory that sending files asks for, beside the text.
constexpr int64_t kMemoryPerEncodedByte = 5;
constexpr int64_t kMemoryReserve = 400 * 1024;

/// Without a server: each command names the one that it needs.
MailAccount AccountOf(const MailSettings& settings) {
    return {.senderName = settings.currentName,
            .senderAddress = settings.currentAddr,
            .login = {settings.login, settings.password},
            .connectionName = settings.connection == kNoDialUp ? QString() : settings.connection};
}

Result CheckAttachments(const OutgoingMail& mail) {
    const QString folder = SplitPath(mail.filePattern).folder;
    std::optional<int64_t> totalSize;
    for (const QString& name : ListFolderFiles(mail.filePattern)) {
        if (const int64_t size = GetFileLength(JoinPath(folder, name)); size >= 0)
            totalSize = totalSize.value_or(0) + size;
    }
    if (!totalSize)
        return RESULT_NO_ATTACHMENTS;

    const int64_t needed = kMemoryPerEncodedByte * Base64EncodedSize(*totalSize) +
                           2 * mail.text.size() + kMemoryReserve;
    return platform::GetMemoryStatus().available < needed ? RESULT_OUT_OF_MEMORY : RESULT_OK;
}

bool IsFolder(QStringView path) {
    const auto info = platform::GetFileInfo(path);
    return info && info->isFolder;
}

Result ShowProgress(const CMailJob& job) {
    CAbortDialog dialog(QStringLiteral("Получение почты"), QStringLiteral("Инициализация..."));
    dialog.SetPollFunction([&] {
        dialog.SetStatusText(job.GetStatusText());
        return job.IsFinished();
    });
    return dialog.Wait();
}

} // namespace

bool CRuntimeView::CmdMailSend(CCommandCall& call) {
    enum { kRecipients, kSubject, kText, kFilePattern, kArchiveName };
    OutgoingMail mail;
    QString archiveName;
    if (!call.Read(kRecipients, mail.recipients) || !call.ReadOptional(kSubject, mail.subject) ||
        !call.ReadOptional(kText, mail.text) ||
        !call.ReadOptional(kFilePattern, mail.filePattern) ||
        !call.ReadOptional(kArchiveName, archiveName))
        return false;
    if (!mail.filePattern.isEmpty() &&
        (!call.ConnectNetworkShare(mail.filePattern) || !call.Check(CheckAttachments(mail))))
        return false;
    if (!archiveName.isEmpty())
        mail.archivePath = JoinPath(SplitPath(mail.filePattern).folder, archiveName);

    MailAccount account = AccountOf(m_settings.mail);
    account.smtpServer = {m_settings.mail.smtpAddr,
                          static_cast<uint16_t>(m_settings.mail.smtpPort)};
    CMailClient client(account);
    return (client.Connect() && client.Send(mail)) ||
           call.FailWithMessage(RESULT_SILENT_ERROR, client.GetLastErrorText());
}

bool CRuntimeView::CmdMailReceive(CCommandCall& call) {
    enum { kSubject, kFolder, kText, kFound };
    QString subject;
    QString folder;
    if (!call.Read(kSubject, subject) || !call.ReadOptional(kFolder, folder))
        return false;
    if (!folder.isEmpty() && !IsFolder(folder))
        return call.Fail(ERROR_PATH_NOT_FOUND);

    MailAccount account = AccountOf(m_settings.mail);
    account.pop3Server = {m_settings.mail.pop3Addr,
                          static_cast<uint16_t>(m_settings.mail.pop3Port)};
    CMailClient client(account);
    std::optional<ReceivedMail> mail;
    if (m_settings.mail.showPopProgress)
        mail = client.ReceiveWithProgress(subject, folder, ShowProgress);
    else if (client.Connect())
        mail = client.Receive(subject, folder);
    client.Disconnect();

    if (!mail)
        return call.FailWithMessage(RESULT_SILENT_ERROR, client.GetLastErrorText());
    // The message is gone from the server, so its text is handed over even when an archive of it
    // stayed packed.
    if (!call.Write(kFound, mail->found) || (mail->found && !call.WriteOptional(kText, mail->text)))
        return false;
    return mail->archivesUnpacked ||
           call.FailWithMessage(RESULT_SILENT_ERROR, client.GetLastErrorText());
}

} // namespace ks
