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
    int recordCount = 0;
    const auto addRow = [&](std::span<const std::string> texts) {
        // The row after a full block proves that the block is not the last.
        if (encoder.GetOutput().size() >= kBlockSize)
            return ScanStep::Full;
        for (const std::string& text : texts)
            encoder.AddField(text);
        encoder.EndRecord();
        ++recordCount;
        return ScanStep::Taken;
    };
    // A full block waits until the next one is read: the record that showed it is not the last
    // may be gone by then, and then it is the last after all.
    CRecordTextEncoder held = encoder;
    int heldCount = 0;
    CScanMark mark;
    for (int firstRecord = 0;;) {
        encoder.Reset();
        recordCount = 0;
        if (!mark.AtEnd()) {
            if (const Result result =
                    m_database.ScanRecords(m_dictionaryId, m_fields, mark, addRow))
                return result;
        }
        if (heldCount > 0) {
            m_progress.Advance(firstRecord, m_recordCount);
            if (const Result result =
                    send({held.GetOutput(), firstRecord, heldCount, recordCount == 0}))
                return result;
            firstRecord += heldCount;
        }
        if (recordCount == 0)
            break;
        std::swap(encoder, held);
        heldCount = recordCount;
    }
    return RESULT_OK;
}

} // namespace ks
