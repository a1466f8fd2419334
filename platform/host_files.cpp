#include "platform/host_files.h"

#include "platform/descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace ks::platform {
namespace {

constexpr std::string_view kTemporaryPrefix = ".ks-new-";

} // namespace

std::vector<std::string> ListHostFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(listing);
    std::ranges::sort(names);
    return names;
}

std::optional<std::string> ReadHostFile(const std::string& path) {
    const CDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return std::nullopt;
    std::string bytes;
    char block[4096];
    while (const ssize_t count = read(file.Get(), block, sizeof block)) {
        if (count > 0)
            bytes.append(block, static_cast<size_t>(count));
        else if (errno != EINTR)
            return std::nullopt;
    }
    return bytes;
}

SystemError ReplaceHostFile(const std::string& path, std::string_view bytes) {
    const std::string temporary = TemporaryPathFor(path);
    const CDescriptor file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file.IsOpen())
        return ErrorFromErrno(errno);
    SystemError error = WriteAll(file.Get(), bytes);
    if (!error && (fsync(file.Get()) != 0 || rename(temporary.c_str(), path.c_str()) != 0))
        error = ErrorFromErrno(errno);
    if (error)
        unlink(temporary.c_str());
    else
        FlushFolderOf(path);
    return error;
}

SystemError WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count >= 0)
            bytes.remove_prefix(static_cast<size_t>(count));
        else if (errno != EINTR)
            return ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

void FlushFolderOf(const std::string& path) {
    // Some file systems cannot flush a folder, and the file is in place either way.
    const CDescriptor folder(open(HostFolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        fsync(folder.Get());
}

std::string HostFolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

std::string TemporaryPathFor(const std::string& path) {
    // A hash, because the name itself may already be as long as a name can be.
    const std::string folder = HostFolderOf(path);
    const size_t hash = std::hash<std::string_view>{}(std::string_view(path).substr(folder.size()));
    return folder + std::string(kTemporaryPrefix) + std::to_string(hash);
}

bool IsTemporaryName(std::string_view name) {
    return name.starts_with(kTemporaryPrefix);
}

} // namespace ks::platform
