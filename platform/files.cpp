#include "platform/files.h"

#include "platform/host_files.h"
#include "platform/terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

namespace ks::platform {
namespace {

constexpr size_t kCopyBlockSize = 64 * 1024;
constexpr mode_t kPermissionBits = 0777;

std::mutex faultMutex;
FileFault fileFault;

SystemError InjectedFault(FileOperation operation, const std::string& hostPath) {
    std::unique_lock lock(faultMutex);
    const FileFault fault = fileFault;
    lock.unlock();
    return fault ? fault(operation, hostPath) : ERROR_SUCCESS;
}

struct HeldFile {
    dev_t device;
    ino_t inode;
    std::string path;
};

std::mutex holdMutex;
std::map<uint64_t, HeldFile> heldFiles;
uint64_t lastHold = 0;

bool IsFile(const struct stat& status, const HeldFile& held) {
    return status.st_dev == held.device && status.st_ino == held.inode;
}

/// Whether the file or folder is a held file, or a folder that a held file is still in.
bool IsHeldFile(const struct stat& status) {
    const std::scoped_lock lock(holdMutex);
    for (const auto& [key, held] : heldFiles) {
        if (IsFile(status, held))
            return true;
        struct stat atPath {};
        if (!S_ISDIR(status.st_mode) || stat(held.path.c_str(), &atPath) != 0 ||
            !IsFile(atPath, {held.device, held.inode, {}}))
            continue;
        for (std::string folder = HostFolderOf(held.path); folder.size() > 1;
             folder = HostFolderOf(folder.substr(0, folder.size() - 1))) {
            struct stat above {};
            if (stat(folder.c_str(), &above) == 0 && above.st_dev == status.st_dev &&
                above.st_ino == status.st_ino)
                return true;
        }
    }
    return false;
}

/// A terminal path and what the host has there.
class CPlace {
public:
    explicit CPlace(QStringView path)
        : m_host(ToHostPath(path)), m_lacksShare(IsSharePath(path) && !ShareExists(path)),
          m_exists(stat(m_host.c_str(), &m_status) == 0) {}

    [[nodiscard]] const std::string& Host() const { return m_host; }
    [[nodiscard]] const struct stat& Status() const { return m_status; }
    [[nodiscard]] bool Exists() const { return m_exists; }
    [[nodiscard]] bool IsFolder() const { return m_exists && S_ISDIR(m_status.st_mode); }
    [[nodiscard]] bool IsReadOnly() const { return m_exists && !(m_status.st_mode & S_IWUSR); }
    [[nodiscard]] bool IsSameAs(const CPlace& other) const {
        return m_exists && other.m_exists && m_status.st_dev == other.m_status.st_dev &&
               m_status.st_ino == other.m_status.st_ino;
    }

    /// Why nothing can be here, if so. Nothing is ever made in place of a share that is absent.
    [[nodiscard]] SystemError Check() const {
        if (m_lacksShare)
            return ERROR_BAD_NETPATH;
        return m_host.empty() ? ERROR_PATH_NOT_FOUND : ERROR_SUCCESS;
    }

    [[nodiscard]] bool IsHeld() const { return m_exists && IsHeldFile(m_status); }

    /// Why no file here may be written, replaced or removed, if so.
    [[nodiscard]] SystemError CheckWritable() const {
        if (IsFolder() || IsReadOnly())
            return ERROR_ACCESS_DENIED;
        return IsHeld() ? ERROR_SHARING_VIOLATION : Check();
    }

    /// The error of a host call on this place that has just failed.
    [[nodiscard]] SystemError LastError() const {
        const int number = errno;
        if (const SystemError error = Check())
            return error;
        if (number == ENOENT && access(HostFolderOf(m_host).c_str(), F_OK) != 0)
            return ERROR_PATH_NOT_FOUND;
        return ErrorFromErrno(number);
    }

    /// Of a host call that answers 0 for success.
    [[nodiscard]] SystemError Outcome(int answer) const {
        return answer == 0 ? ERROR_SUCCESS : LastError();
    }

private:
    std::string m_host;
    bool m_lacksShare;
    struct stat m_status = {};
    bool m_exists;
};

int OpenFlags(OpenMode mode) {
    switch (mode) {
    case OpenMode::Read: return O_RDONLY;
    case OpenMode::Update: return O_RDWR;
    case OpenMode::Create: return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

FileInfo Describe(const std::string& name, const struct stat& status) {
    return {.name = QString::fromStdString(name),
            .isFolder = S_ISDIR(status.st_mode),
            .isReadOnly = !(status.st_mode & S_IWUSR),
            .size = status.st_size,
            .writeTime = status.st_mtime,
            .accessTime = status.st_atime};
}

/// Where the last name of a path begins.
qsizetype NameStart(QStringView path) {
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1;
}

bool MatchesMask(QStringView name, QStringView mask) {
    qsizetype inName = 0;
    qsizetype inMask = 0;
    // Where to try again, with the last "*" taking one more character.
    qsizetype retryName = 0;
    qsizetype retryMask = -1;
    while (inName < name.size()) {
        const QChar wanted = inMask < mask.size() ? mask[inMask] : QChar();
        if (wanted == u'*') {
            retryMask = ++inMask;
            retryName = inName;
        } else if (wanted == u'?' || wanted.toCaseFolded() == name[inName].toCaseFolded()) {
            ++inName;
            ++inMask;
        } else if (retryMask >= 0) {
            inMask = retryMask;
            inName = ++retryName;
        } else {
            return false;
        }
    }
    const QStringView rest = mask.sliced(inMask);
    return rest.count(u'*') == rest.size();
}

bool MatchesFileMask(QStringView name, QStringView mask) {
    // A name without a dot has an empty extension.
    return MatchesMask(name, mask) ||
           (mask.endsWith(u".*") && !name.contains(u'.') && MatchesMask(name, mask.chopped(2)));
}

SystemError Rename(const std::string& from, const std::string& to) {
    if (const SystemError fault = InjectedFault(FileOperation::Rename, to))
        return fault;
    if (rename(from.c_str(), to.c_str()) != 0)
        return errno == EXDEV ? ERROR_NOT_SAME_DEVICE : ErrorFromErrno(errno);
    FlushFolderOf(to);
    return ERROR_SUCCESS;
}

} // namespace

CFileHold::CFileHold(dev_t device, ino_t inode, std::string path) {
    const std::scoped_lock lock(holdMutex);
    m_key = ++lastHold;
    heldFiles.emplace(m_key, HeldFile{device, inode, std::move(path)});
}

CFileHold& CFileHold::operator=(CFileHold&& other) noexcept {
    if (this != &other) {
        Release();
        m_key = std::exchange(other.m_key, 0);
    }
    return *this;
}

void CFileHold::Release() {
    if (m_key == 0)
        return;
    const std::scoped_lock lock(holdMutex);
    heldFiles.erase(std::exchange(m_key, 0));
}

bool IsHeldOpen(QStringView path) {
    return CPlace(path).IsHeld();
}

SystemError CFile::Open(QStringView path, OpenMode mode) {
    m_descriptor.Close();
    const CPlace place(path);
    if (const SystemError error = mode == OpenMode::Read ? place.Check() : place.CheckWritable())
        return error;
    if (place.IsFolder())
        return ERROR_ACCESS_DENIED;
    m_hostPath = place.Host();
    if (const SystemError fault = InjectedFault(FileOperation::Open, m_hostPath))
        return fault;
    m_descriptor = CDescriptor(open(m_hostPath.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666));
    if (!IsOpen())
        return place.LastError();
    m_isNew = !place.Exists();
    return ERROR_SUCCESS;
}

SystemError CFile::Read(std::span<char> buffer, size_t& count) {
    count = 0;
    if (const SystemError fault = InjectedFault(FileOperation::Read, m_hostPath))
        return fault;
    while (count < buffer.size()) {
        const ssize_t got = read(m_descriptor.Get(), &buffer[count], buffer.size() - count);
        if (got == 0)
            break;
        if (got > 0)
            count += static_cast<size_t>(got);
        else if (errno != EINTR)
            return ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

SystemError CFile::Write(std::string_view bytes) {
    if (const SystemError fault = InjectedFault(FileOperation::Write, m_hostPath))
        return fault;
    return WriteAll(m_descriptor.Get(), bytes);
}

SystemError CFile::Seek(int64_t offset) {
    return lseek(m_descriptor.Get(), offset, SEEK_SET) < 0 ? ErrorFromErrno(errno) : ERROR_SUCCESS;
}

int64_t CFile::Position() const {
    return lseek(m_descriptor.Get(), 0, SEEK_CUR);
}

int64_t CFile::Size() const {
    struct stat status;
    return fstat(m_descriptor.Get(), &status) == 0 ? status.st_size : -1;
}

SystemError CFile::Flush() {
    if (const SystemError fault = InjectedFault(FileOperation::Flush, m_hostPath))
        return fault;
    if (fsync(m_descriptor.Get()) != 0)
        return ErrorFromErrno(errno);
    if (std::exchange(m_isNew, false))
        FlushFolderOf(m_hostPath);
    return ERROR_SUCCESS;
}

SystemError CFile::Close() {
    if (!IsOpen())
        return ERROR_SUCCESS;
    if (close(m_descriptor.Release()) != 0)
        return ErrorFromErrno(errno);
    return InjectedFault(FileOperation::Close, m_hostPath);
}

SystemError CAtomicFile::Open(QStringView path) {
    Discard();
    const CPlace target(path);
    if (const SystemError error = target.CheckWritable())
        return error;
    if (const SystemError fault = InjectedFault(FileOperation::Open, target.Host()))
        return fault;
    // A new file each time, so that a link planted under this name leads nowhere.
    const std::string temporary = TemporaryPathFor(target.Host());
    unlink(temporary.c_str());
    const mode_t mode = target.Exists() ? target.Status().st_mode & kPermissionBits : 0666;
    m_file.m_descriptor =
        CDescriptor(open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!IsOpen())
        return target.LastError();
    m_file.m_hostPath = m_target = target.Host();
    m_error = ERROR_SUCCESS;
    return ERROR_SUCCESS;
}

SystemError CAtomicFile::Write(std::string_view bytes) {
    if (!m_error)
        m_error = m_file.Write(bytes);
    return m_error;
}

SystemError CAtomicFile::Commit() {
    SystemError error = m_error ? m_error : m_file.Flush();
    if (!error)
        error = m_file.Close();
    if (!error)
        error = Rename(TemporaryPathFor(m_target), m_target);
    if (!error)
        m_target.clear();
    Discard();
    return error;
}

void CAtomicFile::Discard() {
    m_file.m_descriptor.Close();
    if (!m_target.empty())
        unlink(TemporaryPathFor(std::exchange(m_target, {})).c_str());
}

SystemError ReadWholeFile(QStringView path, std::string& bytes) {
    bytes.clear();
    CFile file;
    if (const SystemError error = file.Open(path, OpenMode::Read))
        return error;
    const int64_t size = file.Size();
    if (size < 0)
        return ERROR_IO_DEVICE;
    bytes.resize(static_cast<size_t>(size));
    size_t count = 0;
    const SystemError error = file.Read(bytes, count);
    bytes.resize(error ? 0 : count);
    return error;
}

SystemError WriteWholeFile(QStringView path, std::string_view bytes) {
    CAtomicFile file;
    if (const SystemError error = file.Open(path))
        return error;
    if (const SystemError error = file.Write(bytes))
        return error;
    return file.Commit();
}

std::optional<FileInfo> GetFileInfo(QStringView path) {
    const CPlace place(path);
    if (!place.Exists())
        return std::nullopt;
    return Describe(place.Host().substr(HostFolderOf(place.Host()).size()), place.Status());
}

std::vector<FileInfo> FindFiles(QStringView pattern) {
    const qsizetype start = NameStart(pattern);
    const std::string folder = ToHostPath(start > 0 ? pattern.first(start) : u"\\");
    std::vector<FileInfo> found;
    for (const std::string& name : ListHostFolder(folder)) {
        struct stat status;
        if (!IsTemporaryName(name) &&
            MatchesFileMask(QString::fromStdString(name), pattern.sliced(start)) &&
            stat((folder + '/').append(name).c_str(), &status) == 0)
            found.push_back(Describe(name, status));
    }
    std::ranges::stable_sort(found, [](const FileInfo& first, const FileInfo& second) {
        return first.name.compare(second.name, Qt::CaseInsensitive) < 0;
    });
    return found;
}

bool IsSameFile(QStringView first, QStringView second) {
    return CPlace(first).IsSameAs(CPlace(second));
}

SystemError CreateFolder(QStringView path) {
    const CPlace place(path);
    if (const SystemError error = place.Check())
        return error;
    if (mkdir(place.Host().c_str(), 0777) != 0)
        return place.LastError();
    FlushFolderOf(place.Host());
    return ERROR_SUCCESS;
}

SystemError CreateFolders(QStringView path) {
    const CPlace place(path);
    if (const SystemError error = place.Check())
        return error;
    std::error_code failure;
    std::filesystem::create_directories(place.Host(), failure);
    return failure ? ErrorFromErrno(failure.value()) : ERROR_SUCCESS;
}

SystemError RemoveFile(QStringView path) {
    const CPlace place(path);
    if (const SystemError error = place.CheckWritable())
        return error;
    if (const SystemError fault = InjectedFault(FileOperation::Remove, place.Host()))
        return fault;
    return place.Outcome(unlink(place.Host().c_str()));
}

SystemError CopyFile(QStringView from, QStringView to, IfExists ifExists) {
    CFile source;
    if (const SystemError error = source.Open(from, OpenMode::Read))
        return error;
    if (ifExists == IfExists::Fail && CPlace(to).Exists())
        return ERROR_FILE_EXISTS;
    CAtomicFile copy;
    if (const SystemError error = copy.Open(to))
        return error;
    std::string block(kCopyBlockSize, '\0');
    for (size_t count = block.size(); count == block.size();) {
        if (const SystemError error = source.Read(block, count))
            return error;
        if (const SystemError error = copy.Write({block.data(), count}))
            return error;
    }
    return copy.Commit();
}

SystemError MoveFile(QStringView from, QStringView to, IfExists ifExists) {
    const CPlace source(from);
    const CPlace target(to);
    if (const SystemError error = source.Outcome(access(source.Host().c_str(), F_OK)))
        return error;
    if (source.IsHeld())
        return ERROR_SHARING_VIOLATION;
    if (source.IsSameAs(target)) {
        const QStringView name = to.sliced(NameStart(to));
        const QString oldName = GetFileInfo(to).value_or(FileInfo()).name;
        if (name.compare(oldName, Qt::CaseInsensitive) != 0)
            return ERROR_SUCCESS;
        return Rename(target.Host(), HostFolderOf(target.Host()) + name.toUtf8().toStdString());
    }
    if (ifExists == IfExists::Fail && target.Exists())
        return ERROR_ALREADY_EXISTS;
    if (const SystemError error = target.CheckWritable())
        return error;

    SystemError error = Rename(source.Host(), target.Host());
    if (error == ERROR_FILE_NOT_FOUND)
        return ERROR_PATH_NOT_FOUND;
    if (error != ERROR_NOT_SAME_DEVICE)
        return error;
    error = CopyFile(from, to, IfExists::Replace);
    return error ? error : source.Outcome(unlink(source.Host().c_str()));
}

SystemError SetReadOnly(QStringView path, bool readOnly) {
    const CPlace place(path);
    const mode_t mode = place.Status().st_mode & kPermissionBits;
    const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
    return place.Outcome(
        chmod(place.Host().c_str(), readOnly ? mode & ~writeBits : mode | S_IWUSR));
}

SystemError SetFileTimes(QStringView path, int64_t writeTime, int64_t accessTime) {
    const CPlace place(path);
    const timespec times[] = {{accessTime, 0}, {writeTime, 0}};
    return place.Outcome(utimensat(AT_FDCWD, place.Host().c_str(), times, 0));
}

std::optional<DiskSpace> GetDiskSpace(QStringView path) {
    struct statvfs volume;
    if (statvfs(ToHostPath(path).c_str(), &volume) != 0)
        return std::nullopt;
    return DiskSpace{static_cast<int64_t>(volume.f_bavail * volume.f_frsize),
                     static_cast<int64_t>(volume.f_blocks * volume.f_frsize)};
}

void SetFileFault(FileFault fault) {
    const std::scoped_lock lock(faultMutex);
    fileFault = std::move(fault);
}

} // namespace ks::platform
