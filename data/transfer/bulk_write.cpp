#include "data/transfer/bulk_write.h"

#include "data/db/locked_database.h"

#include <tuple>
#include <utility>

namespace ks {

CBulkWrite::~CBulkWrite() {
    std::ignore = Finish();
}

Result CBulkWrite::Begin() {
    if (m_begun)
        return RESULT_OK;
    if (const Result result = m_database.LockExclusive())
        return result;
    if (const Result result =
            m_dictionaryId ? m_database.SavePosition(*m_dictionaryId) : RESULT_OK) {
        m_database.ForceUnlockExclusive();
        return result;
    }
    m_begun = true;
    m_database.SuspendAutoSave();
    m_database.ResetChangeCount();
    m_database.BeginTransaction();
    return RESULT_OK;
}

Result CBulkWrite::Commit() {
    if (const Result result = m_database.CommitTransaction())
        return result;
    m_database.BeginTransaction();
    return RESULT_OK;
}

Result CBulkWrite::Finish(Result status) {
    if (!std::exchange(m_begun, false))
        return status;
    const auto keepFirstError = [&status](Result result) {
        if (status == RESULT_OK)
            status = result;
    };
    keepFirstError(m_database.CommitTransaction());
    if (m_dictionaryId) {
        keepFirstError(m_database.ResetFieldChanges(*m_dictionaryId));
        keepFirstError(m_database.RestorePosition(*m_dictionaryId));
    }
    m_database.ResumeAutoSave();
    m_database.ForceUnlockExclusive();
    return status;
}

} // namespace ks
