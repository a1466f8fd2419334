#pragma once

#include "base/result.h"
#include "data/transfer/nevko/error_list.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ks {

class CBulkWrite;
class CLineReader;
class CLockedDatabase;
class CNevkoCommands;
struct NevkoCommandInfo;

struct NevkoDictionary {
    int id = -1;
    /// See ParseMapping.
    std::string mapping;
};

struct NevkoRequest {
    /// The name may hold wildcards.
    QString path;
    /// When one is named, nothing is loaded unless it exists.
    QString flagPath;
    std::optional<NevkoDictionary> goods;
    std::optional<NevkoDictionary> barcodes;
    /// Also after a file has failed.
    bool deleteFlag = false;
    /// Marks each loaded file, and passes over those that are marked.
    bool useLoadMark = false;
    bool firstBarcodeOnly = false;
    QString shareUser;
    QString sharePassword;
};

struct NevkoOutcome {
    /// False when the flag file is missing: nothing has happened.
    bool attempted = true;
    bool failed = false;
    /// Translated. Empty when it is the error list that tells why the run failed.
    QString resultText;
};

/// Where the loader shows how far it is, on the terms of CTransferProgress. This base shows
/// nothing. Sizes and positions are bytes; texts are translated.
class CNevkoProgress {
public:
    virtual ~CNevkoProgress() = default;

    virtual void StartRun(int64_t /*size*/) {}
    virtual void StartFile(const QString& /*title*/, int64_t /*size*/) {}
    virtual void SetActivity(const QString& /*text*/) {}
    virtual void SetPosition(int64_t /*inFile*/, int64_t /*inRun*/) {}
};

/// Fills a dictionary of goods and one of barcodes from the files that a back office writes for its
/// cash registers; docs/transfer.md has the format. It keeps one line in memory at a time.
class CNevkoLoader {
public:
    CNevkoLoader(CLockedDatabase& database, NevkoRequest request);

    /// Loads the matching files in the order of their names. A bad line is listed and skipped. A
    /// fatal error ends the run: what was written stays, and that file gets no load mark.
    [[nodiscard]] NevkoOutcome Load(CNevkoProgress& progress);

    /// Shows the errors that Load has listed, if any. It does not use the database.
    void ReportErrors(const ErrorListViewer& show) { m_errors.ReportErrors(show); }

private:
    struct SourceFile {
        QString name;
        QString path;
        int64_t size = 0;
        /// Where the second line starts.
        int64_t markOffset = 0;
    };

    /// What one file is read with.
    struct FileRun {
        CNevkoCommands& commands;
        CNevkoProgress& progress;
        /// The bytes of the files before it.
        int64_t offsetInRun = 0;
        QString activity;
    };

    [[nodiscard]] std::vector<SourceFile> FindSourceFiles() const;
    NevkoOutcome LoadFiles(const std::vector<SourceFile>& files, FileRun run);
    NevkoOutcome ProcessFile(const SourceFile& file, const FileRun& run);
    Result ProcessLines(CLineReader& reader, CBulkWrite& write, const FileRun& run);
    static void RunCommand(const NevkoCommandInfo& command, const FileRun& run);
    void MarkLoaded(const SourceFile& file);
    void AddFileError(Result result);

    CLockedDatabase& m_database;
    const NevkoRequest m_request;
    CNevkoErrorList m_errors;
};

} // namespace ks
