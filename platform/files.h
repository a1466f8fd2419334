#pragma once

#include "platform/descriptor.h"
#include "platform/errors.h"

#include <QString>
#include <QStringView>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Files and folders by their terminal paths. A file is read-only when its owner-write bit is
/// clear, whoever runs the program. A missing file gives 2, a missing folder 3, a missing share 53.
/// A file that the program holds open (CFileHold) is never deleted, replaced, cut, written or
/// moved through this header, nor is a folder above it moved: that gives 32, as the terminal's
/// system answers for a file in use. The file is known by what it is, not by how it is spelt.
namespace ks::platform {

/// Marks one file, by its device and inode, as held open by the program while the hold lives.
/// An empty hold marks nothing. Holds may be made and dropped on any thread.
class CFileHold {
public:
    CFileHold() = default;
    /// `path` is the host path by which the holder opened the file; a folder above it is held too.
    CFileHold(dev_t device, ino_t inode, std::string path);
    CFileHold(CFileHold&& other) noexcept { *this = std::move(other); }
    CFileHold& operator=(CFileHold&& other) noexcept;
    CFileHold(const CFileHold&) = delete;
    CFileHold& operator=(const CFileHold&) = delete;
    ~CFileHold() { Release(); }

    void Release();

private:
    uint64_t m_key = 0;
};

/// Whether something at the path is a held file or a folder above one.
[[nodiscard]] bool IsHeldOpen(QStringView path);

enum class OpenMode {
    Read,   ///< An existing file.
    Update, ///< An existing file, for reading and writing.
    Create, ///< A new or emptied file, for reading and writing.
    Append, ///< A new or existing file; writes go to its end.
};

/// An open file, unbuffered. Folders do not open (5).
class CFile {
public:
    [[nodiscard]] SystemError Open(QStringView path, OpenMode mode);
    [[nodiscard]] bool IsOpen() const { return m_descriptor.IsOpen(); }

    /// Fills the buffer; `count` is short of it only at the end of the file.
    [[nodiscard]] SystemError Read(std::span<char> buffer, size_t& count);
    /// Writes all the bytes or fails.
    [[nodiscard]] SystemError Write(std::string_view bytes);
    [[nodiscard]] SystemError Seek(int64_t offset);
    /// Both -1 on failure.
    [[nodiscard]] int64_t Position() const;
    [[nodiscard]] int64_t Size() const;
    /// Returns when what was written would survive a power cut.
    [[nodiscard]] SystemError Flush();
    /// For writers, since a share may report a failed write only now.
    [[nodiscard]] SystemError Close();

private:
    friend class CAtomicFile;

    CDescriptor m_descriptor;
    std::string m_hostPath;
    /// Its folder has yet to be flushed.
    bool m_isNew = false;
};

/// Replaces a file all at once: the bytes go to a temporary file beside it, which Commit flushes
/// and renames. Until then, and after any failure, the old file is untouched and nothing is left.
class CAtomicFile {
public:
    CAtomicFile() = default;
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;
    ~CAtomicFile() { Discard(); }

    /// Refuses a read-only target and a folder (5).
    [[nodiscard]] SystemError Open(QStringView path);
    [[nodiscard]] bool IsOpen() const { return m_file.IsOpen(); }
    /// A failure is remembered and fails Commit too.
    [[nodiscard]] SystemError Write(std::string_view bytes);
    /// The temporary file, to seek in it or to check it before Commit.
    [[nodiscard]] CFile& File() { return m_file; }
    [[nodiscard]] SystemError Commit();
    void Discard();

private:
    CFile m_file;
    std::string m_target;
    SystemError m_error = ERROR_SUCCESS;
};

[[nodiscard]] SystemError ReadWholeFile(QStringView path, std::string& bytes);
/// Atomic, as CAtomicFile.
[[nodiscard]] SystemError WriteWholeFile(QStringView path, std::string_view bytes);

struct FileInfo {
    QString name;
    bool isFolder = false;
    bool isReadOnly = false;
    int64_t size = 0;
    /// Seconds since 1970, UTC.
    int64_t writeTime = 0;
    int64_t accessTime = 0;
};

/// Empty when nothing of that name exists.
[[nodiscard]] std::optional<FileInfo> GetFileInfo(QStringView path);

/// The files and folders that match "\folder\mask", sorted by name without regard to case, never
/// "." or "..". The mask knows "*" and "?"; "*.*" also matches names without a dot.
[[nodiscard]] std::vector<FileInfo> FindFiles(QStringView pattern);

/// True when both exist and are one file, however they are spelt.
[[nodiscard]] bool IsSameFile(QStringView first, QStringView second);

/// Makes the last folder of the path only; 183 when the name is taken.
[[nodiscard]] SystemError CreateFolder(QStringView path);
/// Makes every missing folder of the path; an existing folder is no failure.
[[nodiscard]] SystemError CreateFolders(QStringView path);
/// Refuses a read-only file and a folder (5).
[[nodiscard]] SystemError RemoveFile(QStringView path);

enum class IfExists { Fail, Replace };

/// The destination appears whole or not at all. IfExists::Fail gives 80.
[[nodiscard]] SystemError CopyFile(QStringView from, QStringView to, IfExists ifExists);
/// Atomic, and works across file systems. IfExists::Fail gives 183. Moving a file onto another
/// spelling of itself only changes the case of its name.
[[nodiscard]] SystemError MoveFile(QStringView from, QStringView to, IfExists ifExists);

[[nodiscard]] SystemError SetReadOnly(QStringView path, bool readOnly);
[[nodiscard]] SystemError SetFileTimes(QStringView path, int64_t writeTime, int64_t accessTime);

struct DiskSpace {
    int64_t available = 0;
    int64_t total = 0;
};

/// Of the volume that holds an existing file or folder.
[[nodiscard]] std::optional<DiskSpace> GetDiskSpace(QStringView path);

enum class FileOperation { Open, Read, Write, Flush, Close, Rename, Remove };

/// Asked before each operation of this header; an answer other than 0 fails it with that error.
/// This is how tests meet a full disk. It may be called on any thread.
using FileFault = std::function<SystemError(FileOperation, const std::string& hostPath)>;
void SetFileFault(FileFault fault);

} // namespace ks::platform
