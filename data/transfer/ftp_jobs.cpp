#include "data/transfer/ftp_jobs.h"

#include "base/translate.h"
#include "comm/net/form_encoding.h"
#include "data/db/locked_database.h"
#include "data/transfer/dict_exporter.h"
#include "data/transfer/dict_importer.h"
#include "data/transfer/transfer_progress.h"

#include <array>
#include <tuple>

namespace ks {
namespace {

constexpr size_t kReadSize = 12288;

} // namespace

bool IsFtpUrl(QStringView path) {
    return path.startsWith(u"ftp://");
}

CFtpTransferJob::CFtpTransferJob(CLockedDatabase& database, const DelimitedFile& file,
                                 FtpOptions options)
    : CDictTransferJob(database, file.dictionaryId, file.columnMap, options.timeout), m_file(file),
      m_passive(options.passive) {}

Result CFtpExportJob::Run(CTransferProgress& progress) {
    CDictExporter exporter(m_database, m_dictionaryId, m_fields, progress);
    if (const Result result = exporter.Prepare())
        return result;
    progress.SetText(Translate(u"Установка подключения..."));
    exporter.ShowProgress();

    // An old flag would mark the half-written file as complete. Mostly there is none to delete.
    if (!m_file.flagPath.isEmpty())
        std::ignore = m_client.FtpDelete(m_file.flagPath, m_passive);
    if (const Result result = m_client.FtpOpenUpload(m_file.path, m_passive))
        return result;
    progress.SetText(ExportText());
    const auto upload = [this](const RowBlock& block) { return m_client.FtpWrite(block.text); };
    if (const Result result = exporter.WriteRows(CRecordTextEncoder(m_file.separator), upload))
        return result;
    if (const Result result = m_client.FtpCloseUpload())
        return result;

    if (m_file.flagPath.isEmpty())
        return RESULT_OK;
    if (const Result result = m_client.FtpOpenUpload(m_file.flagPath, m_passive))
        return result;
    return m_client.FtpCloseUpload();
}

Result CFtpImportJob::Run(CTransferProgress& progress) {
    if (!HasDictionary())
        return RESULT_NO_SUCH_DICTIONARY;
    progress.SetText(Translate(u"Установка соединения..."));
    if (const Result result = TakeFlag())
        return result;
    progress.Show();
    if (const Result result = m_client.FtpOpenDownload(m_file.path, m_passive))
        return result;

    progress.SetText(ImportText());
    CDictImporter importer(m_database, m_dictionaryId, m_file.separator, m_fields,
                           CDictImporter::Decoding::None);
    const Result result = Download(importer, progress);
    m_client.FtpCloseDownload();
    return importer.Finish(result);
}

Result CFtpImportJob::TakeFlag() {
    if (m_file.flagPath.isEmpty())
        return RESULT_OK;
    if (const Result result = m_client.FtpOpenDownload(m_file.flagPath, m_passive)) {
        const bool isMissing = result == ERROR_INTERNET_EXTENDED_ERROR &&
                               m_client.GetFtpReplyCode() == FTP_REPLY_FILE_UNAVAILABLE;
        return isMissing ? RESULT_FLAG_FILE_NOT_FOUND : result;
    }
    m_client.FtpCloseDownload();
    return m_client.FtpDelete(m_file.flagPath, m_passive);
}

Result CFtpImportJob::Download(CDictImporter& importer, CTransferProgress& progress) {
    const int64_t size = m_client.GetFtpFileSize().value_or(0);
    std::array<char, kReadSize> buffer{};
    for (int64_t received = 0;;) {
        progress.Advance(received, size);
        size_t count = 0;
        if (const Result result = m_client.FtpRead(buffer, count))
            return result;
        if (count == 0)
            return importer.FeedEnd();
        if (const Result result = importer.Feed({buffer.data(), count}))
            return result;
        received += static_cast<int64_t>(count);
    }
}

} // namespace ks
