#pragma once

#include "base/result.h"
#include "data/transfer/delimited_file.h"

#include <QString>

#include <cstdint>

/// Dictionaries to and from text files on the terminal or on a share that is connected.
namespace ks {

class CImportErrorLog;
class CLockedDatabase;
class CTransferProgress;

enum class ExportMode { Overwrite, Append };

struct ExportOutcome {
    Result result = RESULT_OK;
    /// Translated; why an old flag file could not be deleted.
    QString message;
};

/// Writes the records that pass the filter, in the sort order, and then the flag file. A failure
/// never leaves a flag beside incomplete data, and a file that was to be overwritten stays whole.
[[nodiscard]] ExportOutcome ExportTextFile(CLockedDatabase& database, const DelimitedFile& file,
                                           ExportMode mode, CTransferProgress& progress);

struct ImportOptions {
    static constexpr int kAllLines = -1;

    /// From 1; anything less is the first.
    int firstLine = 1;
    int lineCount = kAllLines;
    /// A transaction holds one record more than this.
    uint32_t transactionSize = 100;
};

/// Adds the lines as records, or updates the records that have their keys, and then deletes the
/// flag file. A line that the dictionary refuses is logged and skipped; any other failure ends the
/// import, keeping the records before it.
/// RESULT_FLAG_FILE_NOT_FOUND has read nothing; RESULT_CANNOT_DELETE_FLAG_FILE has loaded all.
[[nodiscard]] Result ImportTextFile(CLockedDatabase& database, const DelimitedFile& file,
                                    const ImportOptions& options, CImportErrorLog& errors,
                                    CTransferProgress& progress);

} // namespace ks
