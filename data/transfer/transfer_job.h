#pragma once

#include "base/result.h"
#include "comm/net/inet_client.h"
#include "comm/net/keep_awake.h"
#include "data/transfer/column_map.h"

#include <QString>
#include <QStringView>

namespace ks {

class CLockedDatabase;
class CTransferProgress;

/// Moves one dictionary between the terminal and a server; docs/transfer.md has the protocols.
/// The terminal stays awake while the job exists.
class CDictTransferJob {
public:
    virtual ~CDictTransferJob() = default;

    /// Blocks until the transfer is over. A failure is the database's code, the client's, or
    /// RESULT_INVALID_REPLY. An import that fails keeps the rows that it has written.
    [[nodiscard]] virtual Result Run(CTransferProgress& progress) = 0;

    /// Why the reply was invalid: the server's refusal, its HTTP status, or what the reply lacks.
    [[nodiscard]] const QString& GetResultText() const { return m_resultText; }

protected:
    CDictTransferJob(CLockedDatabase& database, int dictionaryId, QStringView fieldList,
                     Milliseconds timeout);

    [[nodiscard]] bool HasDictionary() const;
    /// What the progress window says while the records move.
    [[nodiscard]] QString ExportText() const;
    [[nodiscard]] QString ImportText() const;

    CLockedDatabase& m_database;
    const int m_dictionaryId;
    const FieldList m_fields;
    CInetClient m_client;
    QString m_resultText;

private:
    CKeepAwake m_awake;
};

} // namespace ks
