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

#include <algorithm>
#include <utility>

namespace ks {
namespace {

/// A refusal starts with a tag such as "ERR".
constexpr qsizetype kRefusalTagLength = 3;
constexpr QStringView kInvalidCount = u"Недопустимое значение параметра KSRecCount.";

constexpr std::string_view kAnswerName = "KSResult";
constexpr std::string_view kCountName = "KSRecCount";
constexpr std::string_view kDataName = "KSData";
/// Each byte of a decoded name takes at most three; a longer name is none of those above.
constexpr size_t kLongestName = 3 * kCountName.size();

std::optional<QString> AnswerText(const std::optional<std::string>& answer) {
    return answer ? std::optional(AnsiToWide(UpToZero(*answer))) : std::nullopt;
}

bool IsHexDigit(char byte) {
    return HexDigitValue(static_cast<unsigned char>(byte)).has_value();
}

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

Result CHttpTransferJob::Send(std::string_view body, platform::BodySink sink) {
    if (const Result result = m_client.SendPreparedRequest(body, std::move(sink)))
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
    CImportReply announcement(nullptr);
    int total = 0;
    Result result = PostForCount(request, announcement, total);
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

Result CHttpImportJob::PostForCount(std::string_view body, CImportReply& reply, int& count) {
    const Result sent = Send(
        body, [&reply](int status, std::string_view piece) { return reply.Take(status, piece); });
    // A failed import stops the transfer, which then fails too.
    if (const Result result = reply.FeedResult())
        return result;
    if (sent)
        return sent;
    if (const Result result = reply.End())
        return result;
    if (const Result result = Accept(AnswerText(reply.Answer())))
        return result;
    if (!reply.Count())
        return RejectMissing(kCountName);
    count = ParseInt32(*reply.Count());
    return RESULT_OK;
}

Result CHttpImportJob::ImportBlock(CDictImporter& importer) {
    const int firstRecord = importer.GetRowCount();
    const std::string request =
        FormatA("KSOpCode=OpImpData&KSFirstRec=%d&KSSessionID=%s", firstRecord, m_sessionId);
    CImportReply reply(&importer);
    int count = 0;
    if (const Result result = PostForCount(request, reply, count))
        return result;
    if (count < 1)
        return RejectReply(kInvalidCount.toString());
    if (!reply.HasData())
        return RejectMissing(kDataName);
    if (const Result result = reply.FeedHeldData())
        return result;
    // Without a whole row the same block would be asked for without end.
    return importer.GetRowCount() > firstRecord ? RESULT_OK : RejectReply(kInvalidCount.toString());
}

bool CImportReply::Take(int status, std::string_view piece) {
    if (status != HTTP_STATUS_OK)
        return Hold(piece.size());
    while (!piece.empty()) {
        const size_t end = piece.find(m_inValue ? '&' : '=');
        const std::string_view bytes = piece.substr(0, end);
        if (!(m_inValue ? TakeValue(bytes) : TakeName(bytes)))
            return false;
        if (end == std::string_view::npos)
            return true;
        piece.remove_prefix(end + 1);
        if (m_inValue)
            EndValue();
        else
            EndName();
        if (!Hold(1) || m_feedResult != RESULT_OK)
            return false;
    }
    return true;
}

Result CImportReply::End() {
    if (m_inValue)
        EndValue();
    // A last name without "=" has no value.
    m_name.clear();
    return m_feedResult;
}

Result CImportReply::FeedHeldData() {
    if (m_data != Data::Held)
        return RESULT_OK;
    m_data = Data::Fed;
    return m_importer->FeedText(std::exchange(m_heldData, {}));
}

bool CImportReply::TakeName(std::string_view bytes) {
    if (m_name.size() + bytes.size() > kLongestName)
        m_nameTooLong = true;
    if (m_nameTooLong)
        m_name.clear();
    else
        m_name += bytes;
    return Hold(bytes.size());
}

void CImportReply::EndName() {
    const std::string name = m_nameTooLong ? std::string() : PercentDecodeA(m_name);
    m_name.clear();
    m_nameTooLong = false;
    m_inValue = true;
    m_current = name == kAnswerName  ? Name::Answer
                : name == kCountName ? Name::Count
                : name == kDataName  ? Name::Data
                                     : Name::Other;
    m_value.clear();
    if (m_current != Name::Data)
        return;
    // Of a repeated KSData the later counts.
    m_heldData.clear();
    m_data = !m_importer ? Data::Dropped : ReadyToFeed() ? Data::Fed : Data::Held;
}

bool CImportReply::TakeValue(std::string_view bytes) {
    if (m_current == Name::Data && m_data == Data::Fed)
        return Feed(Decode(bytes));
    if (m_current == Name::Data && m_data == Data::Held)
        m_heldData += Decode(bytes);
    else if (m_current == Name::Answer || m_current == Name::Count)
        m_value += bytes.substr(0, kLongestValue - m_value.size());
    return Hold(bytes.size());
}

void CImportReply::EndValue() {
    m_inValue = false;
    const std::string rest = std::exchange(m_escape, {});
    switch (m_current) {
    case Name::Answer: m_answer = PercentDecodeA(m_value); break;
    case Name::Count: m_count = PercentDecodeA(m_value); break;
    case Name::Data:
        if (m_data == Data::Held)
            m_heldData += rest;
        if (m_data == Data::Fed && Feed(rest))
            m_importer->DropUnfinishedRow();
        break;
    case Name::Other: break;
    }
}

bool CImportReply::Hold(size_t count) {
    m_heldBytes += count;
    return m_heldBytes <= platform::CUrlSession::kLargestBody;
}

bool CImportReply::ReadyToFeed() const {
    return AnswerText(m_answer) == u"OK" && m_count && ParseInt32(*m_count) >= 1;
}

std::string CImportReply::Decode(std::string_view bytes) {
    m_escape += bytes;
    // A "%" followed by no more than hexadecimal digits may yet get its two.
    size_t end = m_escape.size();
    for (size_t i = end - std::min<size_t>(end, 2); i < end; ++i) {
        if (m_escape[i] == '%' &&
            std::ranges::all_of(std::string_view(m_escape).substr(i + 1), IsHexDigit)) {
            end = i;
            break;
        }
    }
    std::string decoded = PercentDecodeA(std::string_view(m_escape).substr(0, end));
    m_escape.erase(0, end);
    return decoded;
}

bool CImportReply::Feed(std::string_view rows) {
    m_feedResult = m_importer->Feed(rows);
    return m_feedResult == RESULT_OK;
}

} // namespace ks
