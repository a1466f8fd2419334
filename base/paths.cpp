#include "base/paths.h"

#include "base/text.h"
#include "platform/files.h"
#include "platform/terminal.h"

namespace ks {
namespace {

constexpr QStringView kSeparator = u"\\";

} // namespace

PathParts SplitPath(QStringView path) {
    const qsizetype nameStart = path.lastIndexOf(kSeparator) + 1;
    return {path.first(nameStart).toString(), path.sliced(nameStart).toString()};
}

QString JoinPath(QStringView first, QStringView second) {
    if (first.isEmpty())
        return second.toString();
    QString path = first.toString();
    if (second.isEmpty())
        return path;
    if (!path.endsWith(kSeparator))
        path += kSeparator;
    return path + TrimLeftW(second, kSeparator);
}

QString GetProgramFolder() {
    return TrimRightW(SplitPath(platform::kModulePath).folder, kSeparator);
}

QString GetProgramFilePath(QStringView name) {
    return GetProgramFolder().append(kSeparator).append(name);
}

QString GetSettingsFilePath() {
    const QString name = SplitPath(platform::kModulePath).name;
    return GetProgramFilePath(name.left(name.lastIndexOf(u'.')).append(u".ini"));
}

bool FileExists(QStringView path) {
    return GetFileLength(path) >= 0;
}

int64_t GetFileLength(QStringView path) {
    platform::CFile file;
    return file.Open(path, platform::OpenMode::Read) == ERROR_SUCCESS ? file.Size() : -1;
}

bool ParentFolderExists(QStringView path) {
    const qsizetype folderLength = path.lastIndexOf(kSeparator);
    if (folderLength <= 0)
        return true;
    const auto info = platform::GetFileInfo(path.first(folderLength));
    return info && info->isFolder;
}

QStringList ListFolderFiles(QStringView pattern) {
    QStringList names;
    for (const platform::FileInfo& info : platform::FindFiles(pattern)) {
        if (!info.isFolder)
            names += info.name;
    }
    return names;
}

} // namespace ks
