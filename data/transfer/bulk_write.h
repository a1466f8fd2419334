#pragma once

#include "base/result.h"

#include <optional>

namespace ks {

class CLockedDatabase;

/// The transactions of one import. From Begin to Finish auto-save waits and the database serves
/// this thread alone: were the PC to take it in between, the commit would be refused and the
/// transaction would stay open, with every later write unsaved inside it.
class CBulkWrite {
public:
    /// When a dictionary is named, Finish returns to its current record and leaves none of its
    /// fields set for the script's next write.
    explicit CBulkWrite(CLockedDatabase& database, std::optional<int> dictionaryId = std::nullopt)
        : m_database(database), m_dictionaryId(dictionaryId) {}
    CBulkWrite(const CBulkWrite&) = delete;
    CBulkWrite& operator=(const CBulkWrite&) = delete;
    ~CBulkWrite();

    /// Does nothing when it has begun already.
    [[nodiscard]] Result Begin();
    /// Stores what was written and goes on. After a failure those writes are gone.
    [[nodiscard]] Result Commit();
    /// Stores the rest, whatever the status. Gives the status, or else its own first error.
    [[nodiscard]] Result Finish(Result status = RESULT_OK);

private:
    CLockedDatabase& m_database;
    const std::optional<int> m_dictionaryId;
    bool m_begun = false;
};

} // namespace ks
