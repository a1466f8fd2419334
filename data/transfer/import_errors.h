#pragma once

#include "base/log_file.h"
#include "base/result.h"

#include <QStringList>

#include <cstdint>
#include <functional>

namespace ks {

/// Shows the errors of an import and returns when the user has read them.
using ErrorListViewer = std::function<void(const QStringList& lines)>;

/// False for success and for the refusals that concern one record, after which an import goes on.
[[nodiscard]] constexpr bool IsFatalResult(Result result) {
    return result != RESULT_OK && result != RESULT_NOT_UNIQUE &&
           result != RESULT_NEGATIVE_AUTOINCREMENT;
}

/// The lines that the import of a text file has refused, in "fileRs.log" of the program folder.
class CImportErrorLog {
public:
    static constexpr uint32_t kMaxEntries = 1000;

    CImportErrorLog();

    /// Does nothing for RESULT_OK, or when the log is full.
    void LogImportError(int64_t line, Result result);
    /// Shows the entries, if there are any, and then deletes the file.
    void ShowImportErrors(const ErrorListViewer& show);

private:
    CLogFile m_file;
};

} // namespace ks
