#pragma once

#include "data/db/dict_database.h"

#include <mutex>

namespace ks {

/// One caller's turn at the database, from the lock's consent to the end of the call.
/// Private to data/db.
class CDictDatabase::CCall {
public:
    CCall(CDictDatabase& database, Access access)
        : m_database(database), m_entered(access == Access::Refusable && database.EnterCall()) {
        if (m_entered || access == Access::Always)
            m_turn = std::unique_lock(database.m_mutex);
    }
    CCall(const CCall&) = delete;
    CCall& operator=(const CCall&) = delete;
    ~CCall() {
        if (m_entered)
            m_database.LeaveCall();
    }

    /// Why the call must not go on, or RESULT_OK.
    [[nodiscard]] Result Refusal() const {
        if (!m_turn)
            return RESULT_DATABASE_LOCKED;
        return m_database.m_engine ? RESULT_OK : RESULT_DATABASE_NOT_INITIALIZED;
    }

private:
    CDictDatabase& m_database;
    const bool m_entered;
    std::unique_lock<std::recursive_mutex> m_turn;
};

} // namespace ks
