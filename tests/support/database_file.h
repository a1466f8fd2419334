#pragma once

#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <QString>

#include <string>

namespace ks::test {

/// What the engine's own shell answers on a copy of a database file with the engine's header.
/// A journal that a killed program left is rolled back, as the program's next start does.
inline std::string QueryDatabaseFile(const TerminalFolder& folder, const std::string& sql,
                                     QStringView file = u"\\KSDB\\data.ksdb") {
    WriteHostFile(folder.Host("copy"), folder.Read(file).replace(0, 15, "SQLite format 3"));
    WriteHostFile(folder.Host("copy-journal"),
                  folder.Read(file.toString() + QStringLiteral("-journal")));
    return RunTool({"sqlite3", folder.Host("copy"), sql}).output;
}

} // namespace ks::test
