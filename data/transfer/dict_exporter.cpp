#include "data/transfer/dict_exporter.h"

#include "comm/net/form_encoding.h"
#include "data/db/dict_database.h"
#include "data/transfer/transfer_progress.h"

#include <utility>

namespace ks {
namespace {

constexpr int kMostRecordsWithoutWindow = 100;

} // namespace

CDictExporter::CDictExporter(CDictDatabase& database, int dictionaryId, FieldList fields,
                             CTransferProgress& progress)
    : m_database(database), m_dictionaryId(dictionaryId), m_fields(std::move(fields)),
      m_progress(progress) {}

Result CDictExporter::Prepare() {
    const int count = m_database.GetRecordCount(m_dictionaryId);
    if (count < 0)
        return count == -1 ? RESULT_NO_SUCH_DICTIONARY : count;
    m_recordCount = count;
    for (const int field : m_fields) {
        if (field != kEmptyColumn && !m_database.GetFieldInfo(m_dictionaryId, field))
            return RESULT_NO_SUCH_FIELD;
    }
    return RESULT_OK;
}

void CDictExporter::ShowProgress() const {
    if (m_recordCount > kMostRecordsWithoutWindow)
        m_progress.Show();
}

Result CDictExporter::WriteRows(CRecordTextEncoder encoder, const BlockSink& send) {
    int firstRecord = 0;
    int position = 0;
    const auto sendBlock = [&](bool isLast) {
        m_progress.Advance(firstRecord, m_recordCount);
        const Result result =
            send({encoder.GetOutput(), firstRecord, position - firstRecord, isLast});
        encoder.Reset();
        firstRecord = position;
        return result;
    };
    const auto writeRow = [&](std::span<const std::string> texts) {
        // A full block waits for the next record, which proves that it is not the last.
        if (encoder.GetOutput().size() >= kBlockSize) {
            if (const Result result = sendBlock(/*isLast=*/false))
                return result;
        }
        for (const std::string& text : texts)
            encoder.AddField(text);
        encoder.EndRecord();
        ++position;
        return RESULT_OK;
    };
    if (const Result result = m_database.ScanRecords(m_dictionaryId, m_fields, writeRow))
        return result;
    return position > 0 ? sendBlock(/*isLast=*/true) : RESULT_OK;
}

} // namespace ks
