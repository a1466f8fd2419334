#include "data/db/engine_files.h"

#include "platform/clock.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ks {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr std::string_view kEngineHeader("SQLite format 3", kHeaderSize);
constexpr std::string_view kStoredHeader("KSCEDB format 2", kHeaderSize);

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
        : sqlite3_file{}, m_name(name), m_flags(flags), m_hostMemory(HostLayer().szOsFile) {}
    CEngineFile(const CEngineFile&) = delete;
    CEngineFile& operator=(const CEngineFile&) = delete;
    ~CEngineFile() { Close(); }

    bool Open(int flags, int* openedFlags) {
        return InjectedError(StorageOperation::Open) == 0 &&
               HostLayer().xOpen(&HostLayer(), m_name, Host(), flags, openedFlags) == SQLITE_OK;
    }

    int Read(void* buffer, int size, sqlite3_int64 offset) {
        const int result = Run(StorageOperation::Read, SQLITE_IOERR_READ,
                               &sqlite3_io_methods::xRead, buffer, size, offset);
        if (CoversHeader(size, offset) && result != SQLITE_IOERR_READ)
            SwapHeader(static_cast<char*>(buffer));
        return result;
    }

    int Write(const void* buffer, int size, sqlite3_int64 offset) {
        std::string firstPage;
        if (CoversHeader(size, offset)) {
            firstPage.assign(static_cast<const char*>(buffer), size);
            SwapHeader(firstPage.data());
            buffer = firstPage.data();
        }
        return Run(StorageOperation::Write, SQLITE_FULL, &sqlite3_io_methods::xWrite, buffer, size,
                   offset);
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

    void Close() {
        if (IsOpen())
            Host()->pMethods->xClose(Host());
        Host()->pMethods = nullptr;
    }

    [[nodiscard]] bool CoversHeader(int size, sqlite3_int64 offset) const {
        return (m_flags & SQLITE_OPEN_MAIN_DB) && offset == 0 && size >= int{kHeaderSize};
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
    .xTruncate =
        [](sqlite3_file* file, sqlite3_int64 size) {
            return Ours(file).Run(StorageOperation::Truncate, SQLITE_IOERR_TRUNCATE,
                                  &sqlite3_io_methods::xTruncate, size);
        },
    .xSync =
        [](sqlite3_file* file, int flags) {
            return Ours(file).Run(StorageOperation::Sync, SQLITE_IOERR_FSYNC,
                                  &sqlite3_io_methods::xSync, flags);
        },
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
    if (InjectedError(StorageOperation::Delete) != 0)
        return SQLITE_IOERR_DELETE;
    const int result = HostLayer().xDelete(&HostLayer(), name, syncFolder);
    return result == SQLITE_IOERR_DELETE_NOENT ? SQLITE_OK : result;
}

const char* RegisterLayer() {
    // Time, randomness and path names stay the host layer's.
    static sqlite3_vfs layer = HostLayer();
    layer.zName = "ks";
    layer.szOsFile = sizeof(CEngineFile);
    layer.xOpen = OpenFile;
    layer.xDelete = DeleteFile;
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
