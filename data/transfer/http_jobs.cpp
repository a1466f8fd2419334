#include "data/transfer/http_jobs.h"

#include "base/code_pages.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/translate.h"
#include "comm/net/form_encoding.h"
#include "data/db/locked_database.h"
#include "data/transfer/dict_exporter.h"
#include "data/transfer/dict_importer.h"
#include "data/transfer/transfer_progress.h"

#include <QUuid>

namespace ks {
namespace {

/// A refusal starts with a tag such as "ERR".
constexpr qsizetype kRefusalTagLength = 3;
constexpr QStringView kInvalidCount = u"Недопустимое значение параметра KSRecCount.";

} // namespace

CHttpTransferJob::CHttpTransferJob(CLockedDatabase& database, const HttpTransfer& transfer)
    : CDictTransferJob(database, transfer.dictionaryId, transfer.fieldList, transfer.timeout),
      m_transfer(transfer) {}

void CHttpTransferJob::StartSession(CTransferProgress& progress) {
    m_resultText.clear();
    m_sessionId = QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper().toStdString();
    m_client.PrepareRequest(HttpMethod::Post, m_transfer.url);
    progress.SetText(Translate(u"Установка соединения"));
}

Result CHttpTransferJob::Send(std::string_view body) {
    if (const Result result = m_client.SendPreparedRequest(body))
        return result;
    if (m_client.GetStatusCode() != HTTP_STATUS_OK)
        return RejectReply(Int64ToText(m_client.GetStatusCode()));
    return RESULT_OK;
}

Result CHttpTransferJob::Accept(const std::optional<QString>& answer) {
    if (!answer)
        return RejectMissing("KSResult");
    return *answer == u"OK" ? RESULT_OK : RejectReply(answer->mid(kRefusalTagLength));
}

Result CHttpTransferJob::RejectReply(const QString& reason) {
    m_resultText = reason;
    return RESULT_INVALID_REPLY;
}

Result CHttpTransferJob::RejectMissing(std::string_view name) {
    return RejectReply(Format(u"Отсутствует параметр %s.", name));
}

std::string CHttpTransferJob::FieldListText() const {
    std::string text;
    for (const int field : m_fields)
        text += std::to_string(field) + ';';
    return text;
}

Result CHttpExportJob::Run(CTransferProgress& progress) {
    StartSession(progress);
    CDictExporter exporter(m_database, m_dictionaryId, m_fields, progress);
    if (const Result result = exporter.Prepare())
        return result;
    exporter.ShowProgress();

    // Servers know the field list by this spelling.
    std::string request = FormatA(
        "KSOpCode=OpExpDataInit&KSSessionID=%s&KSDeviceID=%s&KSTblId=%d&KSRecCount=%d&KSFileds=%s",
        m_sessionId, m_transfer.deviceId, m_dictionaryId, exporter.GetRecordCount(),
        FieldListText());
    if (!m_transfer.parameters.isEmpty())
        request += '&' + WideToAnsi(m_transfer.parameters);
    if (const Result result = Post(request))
        return result;

    progress.SetText(ExportText());
    return exporter.WriteRows(CRecordTextEncoder(""),
                              [this](const RowBlock& block) { return PostBlock(block); });
}

Result CHttpExportJob::Post(std::string_view body) {
    if (const Result result = Send(body))
        return result;
    // Servers escape the bytes of Windows-1251 text, so a value is decoded to bytes first.
    m_reply.Parse(AnsiToWide(m_client.ReadResponseText()), /*decode=*/false);
    std::optional<QString> answer = m_reply.Find(u"KSResult");
    if (answer)
        answer = AnsiToWide(UpToZero(PercentDecodeA(WideToAnsi(*answer))));
    return Accept(answer);
}

Result CHttpExportJob::PostBlock(const RowBlock& block) {
    return Post(FormatA("KSOpCode=OpExpData&KSSessionID=%s&KSFirstRec=%d&KSRecCount=%d%s&KSData=",
                        m_sessionId, block.firstRecord, block.recordCount,
                        block.isLast ? "&KSLastExp=1" : "") +
                PercentEncode(block.text));
}

Result CHttpImportJob::Run(CTransferProgress& progress) {
    StartSession(progress);
    if (!HasDictionary())
        return RESULT_NO_SUCH_DICTIONARY;
    progress.Show();

    // Servers get the dictionary's id in KSRecCount too.
    const std::string request = FormatA(
        "KSOpCode=OpImpDataInit&KSDeviceID=%s&KSTblId=%d&KSRecCount=%d&KSFields=%s&KSSessionID=%s",
        m_transfer.deviceId, m_dictionaryId, m_dictionaryId, FieldListText(), m_sessionId);
    int total = 0;
    Result result = PostForCount(request, total);
    if (result != RESULT_OK || total < 1)
        return result;

    progress.SetText(ImportText());
    CDictImporter importer(m_database, m_dictionaryId, kDefaultSeparator, m_fields,
                           CDictImporter::Decoding::Percent);
    while (result == RESULT_OK && importer.GetRowCount() < total) {
        progress.Advance(importer.GetRowCount(), total);
        result = ImportBlock(importer);
    }
    return importer.Finish(result);
}

Result CHttpImportJob::PostForCount(std::string_view body, int& count) {
    if (const Result result = Send(body))
        return result;
    m_reply.Parse(m_client.ReadResponseData());
    const std::optional<std::string_view> answer = m_reply.Find("KSResult");
    if (const Result result =
            Accept(answer ? std::optional(AnsiToWide(UpToZero(*answer))) : std::nullopt))
        return result;
    std::string_view text;
    const Result result = Require("KSRecCount", text);
    count = ParseInt32(text);
    return result;
}

Result CHttpImportJob::Require(std::string_view name, std::string_view& value) {
    const std::optional<std::string_view> found = m_reply.Find(name);
    if (!found)
        return RejectMissing(name);
    value = *found;
    return RESULT_OK;
}

Result CHttpImportJob::ImportBlock(CDictImporter& importer) {
    const int firstRecord = importer.GetRowCount();
    const std::string request =
        FormatA("KSOpCode=OpImpData&KSFirstRec=%d&KSSessionID=%s", firstRecord, m_sessionId);
    int count = 0;
    if (const Result result = PostForCount(request, count))
        return result;
    if (count < 1)
        return RejectReply(kInvalidCount.toString());
    std::string_view rows;
    if (const Result result = Require("KSData", rows))
        return result;
    if (const Result result = importer.FeedText(rows))
        return result;
    // Without a whole row the same block would be asked for without end.
    return importer.GetRowCount() > firstRecord ? RESULT_OK : RejectReply(kInvalidCount.toString());
}

} // namespace ks
