#include "platform/terminal.h"

#include "platform/host_files.h"

#include <QList>

#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace ks::platform {
namespace {

/// The server and the share of "\\server\share".
constexpr qsizetype kShareDepth = 2;

std::mutex rootMutex;
std::string root;

std::string DefaultRoot() {
    if (const QByteArray named = qgetenv("KS_ROOT"); !named.isEmpty())
        return named.toStdString();
    if (const QByteArray data = qgetenv("XDG_DATA_HOME"); !data.isEmpty())
        return data.toStdString() + "/ks";
    return qgetenv("HOME").toStdString() + "/.local/share/ks";
}

/// The name under which `folder` holds `name`, or `name` itself when it does not.
std::string MatchCase(const std::string& folder, QStringView name) {
    std::string exact = name.toUtf8().toStdString();
    struct stat status;
    if (lstat((folder + '/' + exact).c_str(), &status) == 0)
        return exact;
    for (std::string& candidate : ListHostFolder(folder)) {
        if (name.compare(QString::fromStdString(candidate), Qt::CaseInsensitive) == 0)
            return std::move(candidate);
    }
    return exact;
}

std::string PrepareRoot(const std::string& folder) {
    // What cannot be made here fails with its own error when it is first used.
    std::error_code ignored;
    std::string absolute = std::filesystem::absolute(folder, ignored);
    for (const char* entry : {"/files", "/shares", "/devices"})
        std::filesystem::create_directories(absolute + entry, ignored);
    const std::string files = absolute + "/files";
    std::filesystem::create_directory(files + '/' + MatchCase(files, u"KS"), ignored);
    return absolute;
}

bool IsSeparator(QChar character) {
    return character == u'\\' || character == u'/';
}

/// The names along a path, with "." and ".." resolved; ".." never removes the first `fixed` ones.
QList<QStringView> NamesOf(QStringView path, qsizetype fixed) {
    QList<QStringView> names;
    while (!path.isEmpty()) {
        const qsizetype length = std::find_if(path.begin(), path.end(), IsSeparator) - path.begin();
        const QStringView name = path.first(length);
        path = path.mid(length + 1);
        if (name == u"..") {
            if (names.size() > fixed)
                names.removeLast();
        } else if (!name.isEmpty() && name != u".") {
            names.append(name);
        }
    }
    return names;
}

std::string Resolve(std::string folder, const QList<QStringView>& names) {
    for (const QStringView name : names)
        folder += '/' + MatchCase(folder, name);
    return folder;
}

/// A file that exists is never replaced, even a damaged one: secrets may depend on it.
template <size_t Size>
std::optional<std::array<uint8_t, Size>> KeptRandomBytes(std::string_view name) {
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);
    const std::string path = TerminalFolder(name);
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 && errno == ENOENT) {
        QByteArray fresh(Size, 0);
        if (getentropy(fresh.data(), Size) != 0 ||
            ReplaceHostFile(path, fresh.toHex().toStdString() + '\n') != ERROR_SUCCESS)
            return std::nullopt;
    }
    const auto kept =
        QByteArray::fromHex(QByteArray::fromStdString(ReadHostFile(path).value_or("")));
    if (kept.size() != Size)
        return std::nullopt;
    std::array<uint8_t, Size> bytes;
    std::memcpy(bytes.data(), kept.data(), Size);
    return bytes;
}

} // namespace

void SetTerminalFolder(const std::string& hostFolder) {
    const std::scoped_lock lock(rootMutex);
    root = hostFolder.empty() ? std::string() : PrepareRoot(hostFolder);
}

std::string TerminalFolder(std::string_view entry) {
    const std::scoped_lock lock(rootMutex);
    if (root.empty())
        root = PrepareRoot(DefaultRoot());
    return entry.empty() ? root : root + '/' + std::string(entry);
}

std::string ToHostPath(QStringView path) {
    // A lone surrogate would vanish in UTF-8 and could so turn a name into "..".
    if (path.isEmpty() || path.contains(u'\0') || !path.isValidUtf16())
        return {};
    if (!IsSharePath(path))
        return Resolve(TerminalFolder("files"), NamesOf(path, 0));
    const QList<QStringView> names = NamesOf(path, kShareDepth);
    return names.size() < kShareDepth ? std::string() : Resolve(TerminalFolder("shares"), names);
}

bool IsSharePath(QStringView path) {
    return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

bool ShareExists(QStringView path) {
    const QList<QStringView> names = NamesOf(path, kShareDepth);
    if (!IsSharePath(path) || ToHostPath(path).empty())
        return false;
    std::error_code ignored;
    return std::filesystem::is_directory(
        Resolve(TerminalFolder("shares"), names.first(kShareDepth)), ignored);
}

std::optional<std::array<uint8_t, 8>> DeviceIdentifier() {
    return KeptRandomBytes<8>("device-id");
}

std::optional<std::array<uint8_t, 32>> SecretKey() {
    return KeptRandomBytes<32>("secret.key");
}

} // namespace ks::platform
