// The commands that find, delete, move and copy files.

#include "shell/runtime_view.h"

#include "base/paths.h"
#include "platform/files.h"
#include "script/handlers/command_call.h"

namespace ks {
namespace {

using platform::IfExists;

/// As a search reports them.
enum EntryKind { ENTRY_FOLDER = 0, ENTRY_FILE = 1 };

bool ReadPath(CCommandCall& call, size_t position, QString& path) {
    return call.Read(position, path) && call.ConnectNetworkShare(path);
}

/// Takes the first entry off the search. Its kind goes to the argument after its name.
bool WriteNextEntry(const CCommandCall& call, size_t namePosition,
                    std::deque<platform::FileInfo>& search) {
    if (search.empty())
        return call.Write(namePosition, QString());
    const platform::FileInfo entry = std::move(search.front());
    search.pop_front();
    return call.Write(namePosition, entry.name) &&
           call.WriteOptional(namePosition + 1, entry.isFolder ? ENTRY_FOLDER : ENTRY_FILE);
}

/// The arguments of ФайлПереименовать and ФайлКопировать.
struct FileTransfer {
    QString source;
    QString destination;
    IfExists ifExists = IfExists::Fail;
};

bool ReadFileTransfer(CCommandCall& call, FileTransfer& transfer) {
    enum { kSource, kDestination, kReplace };
    constexpr int kYes = 0;
    if (!ReadPath(call, kSource, transfer.source) ||
        !ReadPath(call, kDestination, transfer.destination))
        return false;
    if (!FileExists(transfer.source))
        return call.Fail(RESULT_FILE_UNAVAILABLE);
    if (!ParentFolderExists(transfer.destination))
        return call.Fail(RESULT_FILE_PATH_NOT_FOUND);
    transfer.ifExists = call.Int(kReplace) == kYes ? IfExists::Replace : IfExists::Fail;
    return true;
}

/// Runs an operation that removes or replaces a file, read-only or not. If it fails, the file is
/// as it was.
template <typename Operation>
SystemError OverrideReadOnly(const QString& path, Operation operation) {
    const auto info = platform::GetFileInfo(path);
    const bool unlocked = info && !info->isFolder && info->isReadOnly &&
                          platform::SetReadOnly(path, false) == ERROR_SUCCESS;
    const SystemError error = operation();
    if (error != ERROR_SUCCESS && unlocked)
        (void)platform::SetReadOnly(path, true);
    return error;
}

} // namespace

bool CRuntimeView::CmdFileFind(CCommandCall& call) {
    enum { kPattern, kName };
    m_fileSearch.clear();
    QString pattern;
    if (!ReadPath(call, kPattern, pattern))
        return false;
    const std::vector<platform::FileInfo> entries = platform::FindFiles(pattern);
    m_fileSearch.assign(entries.begin(), entries.end());
    return WriteNextEntry(call, kName, m_fileSearch);
}

bool CRuntimeView::CmdFileFindNext(CCommandCall& call) {
    return WriteNextEntry(call, 0, m_fileSearch);
}

bool CRuntimeView::CmdFileExists(CCommandCall& call) {
    enum { kPath, kResult };
    QString path;
    return ReadPath(call, kPath, path) && call.Write(kResult, FileExists(path) ? 1 : 0);
}

bool CRuntimeView::CmdFileDelete(CCommandCall& call) {
    QString pattern;
    if (!ReadPath(call, 0, pattern))
        return false;
    // The search takes either slash, and its names must be joined to the folder that it looked in.
    const QString folder = SplitPath(pattern.replace(u'/', u'\\')).folder;
    for (const QString& name : ListFolderFiles(pattern)) {
        const QString path = JoinPath(folder, name);
        if (!call.Check(OverrideReadOnly(path, [&] { return platform::RemoveFile(path); })))
            return false;
    }
    return true;
}

bool CRuntimeView::CmdFileRename(CCommandCall& call) {
    FileTransfer file;
    if (!ReadFileTransfer(call, file))
        return false;
    if (file.source == file.destination)
        return true;
    const auto move = [&] {
        return platform::MoveFile(file.source, file.destination, file.ifExists);
    };
    const bool replaces =
        file.ifExists == IfExists::Replace && !platform::IsSameFile(file.source, file.destination);
    return call.Check(replaces ? OverrideReadOnly(file.destination, move) : move());
}

bool CRuntimeView::CmdFileCopy(CCommandCall& call) {
    FileTransfer file;
    if (!ReadFileTransfer(call, file))
        return false;
    if (platform::IsSameFile(file.source, file.destination))
        return call.Fail(RESULT_COPY_ONTO_ITSELF);
    return call.Check(platform::CopyFile(file.source, file.destination, file.ifExists));
}

} // namespace ks
