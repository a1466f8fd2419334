#include "data/db/engine_files.h"

#include "platform/clock.h"
#include "platform/files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr std::string_view kEngineHeader("SQLite format 3", kHeaderSize);
constexpr std::string_view kStoredHeader("KSCEDB format 2", kHeaderSize);
/// The engine's header on page 1.
constexpr size_t kKnownHeadSize = 100;
/// The engine writes this at the start of its journal last of all before it changes the database.
constexpr std::string_view kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

constexpr Milliseconds kRetryInterval = 250ms;
constexpr Milliseconds kReopenTimeout = 20s;
constexpr int kMaxRecoveries = 3;
constexpr std::array kDeviceGoneErrors = {ENODEV, ENXIO, ENOMEDIUM, ESTALE, EIO};

std::atomic<bool> recoveryOn = false;
StorageFault storageFault;

int InjectedError(StorageOperation operation) {
    return storageFault ? storageFault(operation) : 0;
}

/// One process uses the database, so no file is ever locked.
sqlite3_vfs& HostLayer() {
    static sqlite3_vfs& layer = *sqlite3_vfs_find("unix-none");
    return layer;
}

/// Bytes known to be in a file at an offset; none when nothing is known.
struct KnownBytes {
    sqlite3_int64 offset = 0;
    std::string bytes;
};

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// Asks for no time stamp on purpose. A file system whose stamps are only as fine as they must be
/// makes the next write after a look at its times stamp the file anew, which costs that write a
/// change of the inode in the file system's journal: one for every page, since each is checked.
/// A file with no link left is no file at the path.
std::optional<FileIdentity> IdentityAt(const char* path) {
    struct statx status {};
    if (statx(AT_FDCWD, path, 0, STATX_INO | STATX_NLINK, &status) != 0 || status.stx_nlink == 0)
        return std::nullopt;
    return FileIdentity{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
}

/// Works both ways, so that a plain engine file is not taken for one of ours.
void SwapHeader(char* bytes) {
    const std::string_view header(bytes, kHeaderSize);
    if (header == kEngineHeader)
        kStoredHeader.copy(bytes, kHeaderSize);
    else if (header == kStoredHeader)
        kEngineHeader.copy(bytes, kHeaderSize);
}

/// An open file. The engine provides the memory and keeps the name alive until it closes the file.
class CEngineFile : public sqlite3_file {
public:
    CEngineFile(const char* name, int flags)
        : sqlite3_file{}, m_name(name), m_flags(flags), m_hostMemory(HostLayer().szOsFile),
          m_database(flags & SQLITE_OPEN_MAIN_JOURNAL
                         ? static_cast<CEngineFile*>(sqlite3_database_file_object(name))
                         : nullptr) {}
    CEngineFile(const CEngineFile&) = delete;
    CEngineFile& operator=(const CEngineFile&) = delete;
    ~CEngineFile() {
        Close();
        std::erase(lostDatabases(), this);
        if (m_database && m_database->m_journal == this)
            m_database->m_journal = nullptr;
    }

    bool Open(int flags, int* openedFlags) {
        if (InjectedError(StorageOperation::Open) != 0 ||
            HostLayer().xOpen(&HostLayer(), m_name, Host(), flags, openedFlags) != SQLITE_OK)
            return false;
        if (IsDatabase() || m_database) {
            m_identity = IdentityAt(m_name);
            // The program's own file commands must not take it from under the engine.
            m_hold = m_identity ? platform::CFileHold(m_identity->device, m_identity->inode, m_name)
                                : platform::CFileHold();
        }
        if (m_database)
            m_database->m_journal = this;
        return true;
    }

    /// Of a journal whose database was lost: the engine must not delete it by its name.
    [[nodiscard]] static bool IsLostJournal(std::string_view name) {
        return std::ranges::any_of(lostDatabases(), [&](const CEngineFile* database) {
            return name == std::string(database->m_name) + "-journal";
        });
    }

    int Read(void* buffer, int size, sqlite3_int64 offset) {
        const int result = Run(StorageOperation::Read, SQLITE_IOERR_READ,
                               &sqlite3_io_methods::xRead, buffer, size, offset);
        if (CoversHeader(size, offset) && result == SQLITE_OK)
            m_head = {0, std::string(static_cast<const char*>(buffer),
                                     std::min<size_t>(size, kKnownHeadSize))};
        if (CoversHeader(size, offset) && result != SQLITE_IOERR_READ)
            SwapHeader(static_cast<char*>(buffer));
        return result;
    }

    int Write(const void* buffer, int size, sqlite3_int64 offset) {
        const bool marks = IsHotJournalMark(buffer, size);
        if (!MayChange(marks, marks))
            return SQLITE_IOERR_WRITE;
        std::string firstPage;
        if (CoversHeader(size, offset)) {
            firstPage.assign(static_cast<const char*>(buffer), size);
            SwapHeader(firstPage.data());
            buffer = firstPage.data();
        }
        const int result = Run(StorageOperation::Write, SQLITE_FULL, &sqlite3_io_methods::xWrite,
                               buffer, size, offset);
        if (IsDatabase()) {
            // After a failure nobody knows what the file holds there.
            const std::string_view written(static_cast<const char*>(buffer),
                                           result == SQLITE_OK ? size : 0);
            m_lastWrite.offset = offset;
            m_lastWrite.bytes.assign(written); // in the memory of the write before
            if (offset == 0)
                m_head = {0, std::string(written.substr(0, kKnownHeadSize))};
        }
        return result;
    }

    int Truncate(sqlite3_int64 size) {
        if (!MayChange(!IsDatabase(), false))
            return SQLITE_IOERR_TRUNCATE;
        const int result = Run(StorageOperation::Truncate, SQLITE_IOERR_TRUNCATE,
                               &sqlite3_io_methods::xTruncate, size);
        if (result == SQLITE_OK) {
            for (KnownBytes* known : {&m_head, &m_lastWrite}) {
                if (std::cmp_greater(known->offset + std::ssize(known->bytes), size))
                    *known = {};
            }
        }
        return result;
    }

    int Sync(int flags) {
        if (!MayChange(true, false))
            return SQLITE_IOERR_FSYNC;
        return Run(StorageOperation::Sync, SQLITE_IOERR_FSYNC, &sqlite3_io_methods::xSync, flags);
    }

    /// Calls a method of the host's file, again after each recovery; answers `failure` in the end.
    template <typename Method, typename... Arguments>
    int Run(StorageOperation operation, int failure, Method method, Arguments... arguments) {
        for (int recoveries = 0; IsOpen(); ++recoveries) {
            int error = InjectedError(operation);
            if (error == 0) {
                const int result = (Host()->pMethods->*method)(Host(), arguments...);
                if (result == SQLITE_OK || result == SQLITE_IOERR_SHORT_READ)
                    return result;
                Host()->pMethods->xFileControl(Host(), SQLITE_FCNTL_LAST_ERRNO, &error);
            }
            if (recoveries == kMaxRecoveries || !CanRecoverFrom(error))
                break;
            Reopen();
        }
        return failure;
    }

private:
    sqlite3_file* Host() { return reinterpret_cast<sqlite3_file*>(m_hostMemory.data()); }
    bool IsOpen() { return Host()->pMethods != nullptr; }
    [[nodiscard]] bool IsDatabase() const { return m_flags & SQLITE_OPEN_MAIN_DB; }

    void Close() {
        if (IsOpen())
            Host()->pMethods->xClose(Host());
        Host()->pMethods = nullptr;
        m_hold.Release();
    }

    /// The databases lost while they are still open.
    static std::vector<const CEngineFile*>& lostDatabases() {
        static std::vector<const CEngineFile*> files;
        return files;
    }

    /// Before each change to the database it is checked in full: a page that lands in a file
    /// that is no longer the one at its path, or in one that another program wrote over, is a
    /// counted record lost, and one write let through there would pass all the later ones.
    /// `settles` is for the changes that make earlier ones count: a sync, the journal's mark, the
    /// journal's truncation. Before those the journal must be the one at its own path too, or the
    /// start after a crash would not find what it holds. The engine writes no page that needs the
    /// journal before it has synced it, so off the card road the journal's other writes are not
    /// checked one by one: a stat of the path costs as much as the write.
    /// Once the database is lost, its journal may still be kept in order while it stays at its
    /// path, where it was made cold and never `marks` hot again; one that moved away with its
    /// database is what rolls that file back, and is not touched. Temporary files have no path
    /// to check.
    [[nodiscard]] bool MayChange(bool settles, bool marks) {
        if (m_lost)
            return false;
        if (IsDatabase())
            return IsStillAtItsPath(settles);
        if (!m_database)
            return true;
        if (m_database->m_lost)
            return !marks && IsAtItsPath();
        // On the card road a journal that came back as another file is reopened before it is
        // written, so that none of its records goes to the card that went away.
        return (!settles && !recoveryOn) || m_database->IsStillAtItsPath(true);
    }

    [[nodiscard]] bool IsAtItsPath() {
        return IsOpen() && m_identity && IdentityAt(m_name) == m_identity;
    }

    [[nodiscard]] bool CoversHeader(int size, sqlite3_int64 offset) const {
        return IsDatabase() && offset == 0 && size >= int{kHeaderSize};
    }

    /// The write that makes the journal hot comes before any change to the database.
    [[nodiscard]] bool IsHotJournalMark(const void* buffer, int size) const {
        return m_database && size >= std::ssize(kJournalMagic) &&
               std::string_view(static_cast<const char*>(buffer), kJournalMagic.size()) ==
                   kJournalMagic;
    }

    /// Whether the database file is still the one at its path, holding what it was last seen to
    /// hold at its start and where it was last written. Another file there, or other bytes, mean
    /// that it has been deleted, replaced or overwritten under the program: from then on nothing
    /// more is written to it. A failure to look is no such proof and fails only the write that
    /// looked.
    /// With `andItsJournal`, its journal, while open, must be the one at its own path too.
    [[nodiscard]] bool IsStillAtItsPath(bool andItsJournal) {
        for (int recoveries = 0; IsOpen() && !m_lost && Holds(m_head) && Holds(m_lastWrite);
             ++recoveries) {
            if (IsAtItsPath() && (!andItsJournal || !m_journal || m_journal->IsAtItsPath()))
                return true;
            // A card that comes back is another file at the same path, holding what ours held,
            // and its journal comes back with it.
            if (!recoveryOn || recoveries == kMaxRecoveries ||
                (m_journal && !m_journal->IsOpen())) {
                Lose();
                break;
            }
            Reopen();
            // Another card's journal belongs to that card's database and is never ours to touch.
            if (m_journal && IsOpen() && Holds(m_head) && Holds(m_lastWrite))
                m_journal->Reopen();
        }
        return false;
    }

    /// Nothing more is written to the file or its journal. A journal still at its path is made
    /// cold: the engine cannot roll it back now, and no start may roll it back into whatever file
    /// is found at the database's path then. One that has moved with its database is left as it
    /// is, so that the moved file can still be rolled back where it lies.
    void Lose() {
        m_lost = true;
        lostDatabases().push_back(this);
        if (m_journal && m_journal->IsAtItsPath())
            m_journal->ForgetChanges();
    }

    /// A journal that does not begin with its mark is never played back. The file is lost
    /// already, so a failure here has nobody to tell: the next start finds the journal as it is.
    void ForgetChanges() {
        constexpr std::array<char, kJournalMagic.size()> kNoMark{};
        (void)Run(StorageOperation::Write, SQLITE_FULL, &sqlite3_io_methods::xWrite,
                  static_cast<const void*>(kNoMark.data()), int{kNoMark.size()}, sqlite3_int64{0});
        (void)Run(StorageOperation::Sync, SQLITE_IOERR_FSYNC, &sqlite3_io_methods::xSync,
                  SQLITE_SYNC_NORMAL);
    }

    /// Only the header would not do: in exclusive mode the engine counts no changes in it.
    [[nodiscard]] bool Holds(const KnownBytes& known) {
        if (known.bytes.empty())
            return true;
        m_found.resize(known.bytes.size());
        const int result =
            Run(StorageOperation::Read, SQLITE_IOERR_READ, &sqlite3_io_methods::xRead,
                m_found.data(), static_cast<int>(m_found.size()), known.offset);
        if (result == SQLITE_IOERR_READ)
            return false;
        if (result == SQLITE_OK && m_found == known.bytes)
            return true;
        Lose(); // a short read: it has been cut
        return false;
    }

    /// A temporary file has no name by which to find it again.
    [[nodiscard]] bool CanRecoverFrom(int error) const {
        return recoveryOn && !(m_flags & SQLITE_OPEN_DELETEONCLOSE) &&
               std::ranges::find(kDeviceGoneErrors, error) != kDeviceGoneErrors.end();
    }

    /// Never creates: an empty file on the bare mount point would pass for the real one.
    /// When the time runs out the file stays closed, and all later operations fail.
    void Reopen() {
        Close();
        const int flags = m_flags & ~(SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE);
        for (Milliseconds waited = kRetryInterval; !Open(flags, nullptr) && waited < kReopenTimeout;
             waited += kRetryInterval)
            platform::Sleep(kRetryInterval);
    }

    const char* m_name;
    int m_flags;
    std::vector<char> m_hostMemory;
    /// Of a journal: the database whose changes it holds.
    CEngineFile* const m_database;
    /// Of the database: its journal while that is open.
    CEngineFile* m_journal = nullptr;
    /// Of the database and its journal: which file it was when last opened.
    std::optional<FileIdentity> m_identity;
    platform::CFileHold m_hold;
    // Of the database: what it was last seen to hold.
    KnownBytes m_head;
    KnownBytes m_lastWrite;
    /// What was read back to compare, kept so that no page's check allocates.
    std::string m_found;
    bool m_lost = false;
};

CEngineFile& Ours(sqlite3_file* file) {
    return *static_cast<CEngineFile*>(file);
}

// Version 1 has neither shared memory nor mapped pages, which would bypass the header swap.
constexpr sqlite3_io_methods kFileMethods = {
    .iVersion = 1,
    .xClose =
        [](sqlite3_file* file) {
            std::destroy_at(&Ours(file));
            return SQLITE_OK;
        },
    .xRead = [](sqlite3_file* file, void* buffer, int size,
                sqlite3_int64 offset) { return Ours(file).Read(buffer, size, offset); },
    .xWrite = [](sqlite3_file* file, const void* buffer, int size,
                 sqlite3_int64 offset) { return Ours(file).Write(buffer, size, offset); },
    .xTruncate = [](sqlite3_file* file, sqlite3_int64 size) { return Ours(file).Truncate(size); },
    .xSync = [](sqlite3_file* file, int flags) { return Ours(file).Sync(flags); },
    .xFileSize =
        [](sqlite3_file* file, sqlite3_int64* size) {
            return Ours(file).Run(StorageOperation::Size, SQLITE_IOERR_FSTAT,
                                  &sqlite3_io_methods::xFileSize, size);
        },
    .xLock = [](sqlite3_file*, int) { return SQLITE_OK; },
    .xUnlock = [](sqlite3_file*, int) { return SQLITE_OK; },
    .xCheckReservedLock =
        [](sqlite3_file*, int* reserved) {
            *reserved = 0;
            return SQLITE_OK;
        },
    .xFileControl = [](sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; },
    // The next two say what the engine's own layer says of any file.
    .xSectorSize = [](sqlite3_file*) { return 4096; },
    .xDeviceCharacteristics = [](sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; },
};

int OpenFile(sqlite3_vfs*, const char* name, sqlite3_file* memory, int flags, int* openedFlags) {
    auto* file = new (memory) CEngineFile(name, flags);
    if (file->Open(flags, openedFlags)) {
        file->pMethods = &kFileMethods;
        return SQLITE_OK;
    }
    std::destroy_at(file);
    new (memory) sqlite3_file{};
    return SQLITE_CANTOPEN;
}

int DeleteFile(sqlite3_vfs*, const char* name, int syncFolder) {
    // Its database may have moved away and back with it, and will need it at the next start.
    if (InjectedError(StorageOperation::Delete) != 0 || CEngineFile::IsLostJournal(name))
        return SQLITE_IOERR_DELETE;
    const int result = HostLayer().xDelete(&HostLayer(), name, syncFolder);
    return result == SQLITE_IOERR_DELETE_NOENT ? SQLITE_OK : result;
}

/// The name as the terminal gives it, made absolute but with no link resolved: a storage card
/// that is a link and is pointed elsewhere must be seen as a replaced file is, and the card road
/// must reopen the file at the link.
int FullPathname(sqlite3_vfs*, const char* name, int size, char* path) {
    std::string full = name;
    if (!full.starts_with('/')) {
        std::array<char, 4096> folder{};
        if (!getcwd(folder.data(), folder.size()))
            return SQLITE_CANTOPEN;
        full = std::string(folder.data()) + '/' + full;
    }
    if (std::ssize(full) >= size)
        return SQLITE_CANTOPEN;
    std::memcpy(path, full.c_str(), full.size() + 1);
    return SQLITE_OK;
}

const char* RegisterLayer() {
    // Time and randomness stay the host layer's.
    static sqlite3_vfs layer = HostLayer();
    layer.zName = "ks";
    layer.szOsFile = sizeof(CEngineFile);
    layer.xOpen = OpenFile;
    layer.xDelete = DeleteFile;
    layer.xFullPathname = FullPathname;
    sqlite3_vfs_register(&layer, 0);
    return layer.zName;
}

} // namespace

const char* EngineFileLayer() {
    static const char* const name = RegisterLayer();
    return name;
}

void SetStorageRecovery(bool on) {
    recoveryOn = on;
}

void SetStorageFault(StorageFault fault) {
    storageFault = std::move(fault);
}

} // namespace ks
