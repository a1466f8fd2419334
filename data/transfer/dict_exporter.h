#pragma once

#include "base/result.h"
#include "data/transfer/column_map.h"

#include <functional>
#include <string_view>

namespace ks {

class CDictDatabase;
class CRecordTextEncoder;
class CTransferProgress;

/// Whole rows, in the dictionary's order.
struct RowBlock {
    std::string_view text;
    int firstRecord = 0;
    int recordCount = 0;
    bool isLast = false;
};

/// Turns the records that pass a dictionary's filter into blocks of rows.
class CDictExporter {
public:
    /// A block ends with the row that reaches this size.
    static constexpr size_t kBlockSize = 12000;

    /// Anything but RESULT_OK ends the export with that result. It runs while the database is free
    /// for other threads, so it may wait on a network as long as it has to.
    using BlockSink = std::function<Result(const RowBlock&)>;

    CDictExporter(CDictDatabase& database, int dictionaryId, FieldList fields,
                  CTransferProgress& progress);

    /// Counts the records and checks the fields. Call it before the destination is touched.
    [[nodiscard]] Result Prepare();
    [[nodiscard]] int GetRecordCount() const { return m_recordCount; }
    /// Shows the progress window, unless there are only a few records.
    void ShowProgress() const;

    /// Each block is read in a database call of its own and sent once the call for the next one
    /// has ended, so the last block is flagged whatever changed meanwhile. An empty dictionary
    /// gives no block.
    [[nodiscard]] Result WriteRows(CRecordTextEncoder encoder, const BlockSink& send);

private:
    CDictDatabase& m_database;
    const int m_dictionaryId;
    const FieldList m_fields;
    CTransferProgress& m_progress;
    int m_recordCount = 0;
};

} // namespace ks
