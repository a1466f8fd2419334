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
    const std::lock_guard lock(m_callRunning);
    m_owner = std::thread::id();
}

bool CLockedDatabase::IsLockedByOtherThread() const {
    const std::thread::id owner = m_owner;
    return owner != std::thread::id() && owner != std::this_thread::get_id();
}

bool CLockedDatabase::EnterCall() {
    // A thread that is locked out must not take the mutex even briefly: the owner would be refused.
    if (IsLockedByOtherThread() || !m_callRunning.try_lock())
        return false;
    if (IsLockedByOtherThread()) {
        LeaveCall();
        return false;
    }
    return true;
}

void CLockedDatabase::LeaveCall() {
    m_callRunning.unlock();
}

Result CLockedDatabase::SetOwner(std::thread::id owner) {
    if (!EnterCall())
        return RESULT_DATABASE_LOCKED;
    m_owner = owner;
    LeaveCall();
    return RESULT_OK;
}

} // namespace ks
