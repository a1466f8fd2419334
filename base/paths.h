#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

/// Terminal paths ("\KS\Config") as text, and simple questions about the files that they name.
namespace ks {

struct PathParts {
    QString folder; ///< With its trailing "\"; empty when the path has none.
    QString name;
};

/// Cuts after the last "\".
PathParts SplitPath(QStringView path);

/// One "\" between the parts. When either part is empty, the other one as it stands.
QString JoinPath(QStringView first, QStringView second);

/// Without a trailing "\".
QString GetProgramFolder();
QString GetProgramFilePath(QStringView name);

/// The program's own path with the extension ".ini".
QString GetSettingsFilePath();

/// True for a file that opens for reading; false for a folder.
bool FileExists(QStringView path);

/// In bytes; -1 when the file does not open for reading.
int64_t GetFileLength(QStringView path);

/// True when the folder part of the path is empty or names an existing folder.
bool ParentFolderExists(QStringView path);

/// The names, without folder, of the files that match a pattern such as "\In\*.txt". Folders are
/// left out.
QStringList ListFolderFiles(QStringView pattern);

} // namespace ks
