#include "data/transfer/transfer_job.h"

#include "base/translate.h"
#include "data/db/locked_database.h"

namespace ks {

CDictTransferJob::CDictTransferJob(CLockedDatabase& database, int dictionaryId,
                                   QStringView fieldList, Milliseconds timeout)
    : m_database(database), m_dictionaryId(dictionaryId),
      m_fields(ParseFieldList(fieldList, database.GetFieldCount(dictionaryId))) {
    m_client.SetTimeouts(timeout);
}

bool CDictTransferJob::HasDictionary() const {
    return m_database.GetStructure().FindTableById(m_dictionaryId) != nullptr;
}

QString CDictTransferJob::ExportText() const {
    return Format(u"%s ID = %d", Translate(u"Выгрузка справочника"), m_dictionaryId);
}

QString CDictTransferJob::ImportText() const {
    return Format(u"%s ID = %d", Translate(u"Загрузка справочника"), m_dictionaryId);
}

} // namespace ks
