#pragma once

#include "data/db/dict_database.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace ks {

/// The database as the UI thread and the exchange worker share it. A call that meets another
/// running call, or another thread's exclusive lock, is refused at once with
/// RESULT_DATABASE_LOCKED.
class CLockedDatabase : public CDictDatabase {
public:
    /// Makes the calling thread the only one served. Not counted: one unlock undoes any number.
    [[nodiscard]] Result LockExclusive();
    /// Refused while another thread owns the lock; RESULT_OK when nobody does.
    [[nodiscard]] Result UnlockExclusive();
    /// For any thread; waits for a running call to end.
    void ForceUnlockExclusive();
    [[nodiscard]] bool IsLockedByOtherThread() const;

protected:
    bool EnterCall() override;
    void LeaveCall() override;

private:
    Result SetOwner(std::thread::id owner);

    std::mutex m_callRunning;
    /// Written only while m_callRunning is held.
    std::atomic<std::thread::id> m_owner;
};

} // namespace ks
