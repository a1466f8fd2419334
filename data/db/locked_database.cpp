#include "data/db/locked_database.h"

namespace ks {

Result CLockedDatabase::LockExclusive() {
    const std::thread::id caller = std::this_thread::get_id();
    return m_owner == caller ? RESULT_OK : SetOwner(caller);
}

Result CLockedDatabase::UnlockExclusive() {
    return SetOwner({});
}

void CLockedDatabase::ForceUnlockExclusive() {
    while (m_callRunning.test_and_set())
        m_callRunning.wait(true);
    m_owner = std::thread::id();
    LeaveCall();
}

bool CLockedDatabase::IsLockedByOtherThread() const {
    const std::thread::id owner = m_owner;
    return owner != std::thread::id() && owner != std::this_thread::get_id();
}

bool CLockedDatabase::EnterCall() {
    // A thread that is locked out must not take the flag even briefly: the owner would be refused.
    if (IsLockedByOtherThread() || m_callRunning.test_and_set())
        return false;
    if (IsLockedByOtherThread()) {
        LeaveCall();
        return false;
    }
    return true;
}

void CLockedDatabase::LeaveCall() {
    m_callRunning.clear();
    m_callRunning.notify_all();
}

Result CLockedDatabase::SetOwner(std::thread::id owner) {
    if (!EnterCall())
        return RESULT_DATABASE_LOCKED;
    m_owner = owner;
    LeaveCall();
    return RESULT_OK;
}

} // namespace ks
