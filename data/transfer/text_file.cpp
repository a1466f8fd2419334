#include "data/transfer/text_file.h"

#include "base/line_reader.h"
#include "base/paths.h"
#include "base/translate.h"
#include "comm/net/form_encoding.h"
#include "comm/net/keep_awake.h"
#include "data/db/locked_database.h"
#include "data/transfer/bulk_write.h"
#include "data/transfer/column_map.h"
#include "data/transfer/dict_exporter.h"
#include "data/transfer/import_errors.h"
#include "data/transfer/transfer_progress.h"
#include "platform/files.h"

#include <algorithm>
#include <utility>

namespace ks {
namespace {

constexpr int64_t kMostBytesWithoutWindow = 2048;
constexpr int kLinesBetweenProgress = 100;
/// What a map's entry 0 names.
constexpr int kNoSuchIndex = -2;

SystemError DeleteFlagFile(const QString& path) {
    const SystemError error = path.isEmpty() ? ERROR_SUCCESS : platform::RemoveFile(path);
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

/// The entries counted from 0.
FieldList ToIndexes(const std::optional<ColumnMap>& map, int fieldCount) {
    if (!map)
        return ParseFieldList({}, fieldCount);
    FieldList indexes;
    for (const uint8_t entry : *map) {
        if (entry == kSkippedEntry)
            indexes.push_back(kEmptyColumn);
        else
            indexes.push_back(entry > 0 ? entry - 1 : kNoSuchIndex);
    }
    return indexes;
}

Result WriteRows(CDictExporter& exporter, const DelimitedFile& file, platform::CFile& output) {
    return exporter.WriteRows(CRecordTextEncoder::Plain(file.separator),
                              [&](const RowBlock& block) { return output.Write(block.text); });
}

Result OverwriteFile(CDictExporter& exporter, const DelimitedFile& file) {
    platform::CAtomicFile output;
    if (output.Open(file.path) != ERROR_SUCCESS)
        return RESULT_CANNOT_CREATE_EXPORT_FILE;
    if (const Result result = WriteRows(exporter, file, output.File()))
        return result;
    return output.Commit();
}

Result AppendToFile(CDictExporter& exporter, const DelimitedFile& file) {
    platform::CFile output;
    if (output.Open(file.path, platform::OpenMode::Append) != ERROR_SUCCESS)
        return RESULT_CANNOT_CREATE_EXPORT_FILE;
    if (const Result result = WriteRows(exporter, file, output))
        return result;
    if (const SystemError error = output.Flush())
        return error;
    return output.Close();
}

/// The lines of one open file on their way into the dictionary.
class CLineImport {
public:
    CLineImport(CLockedDatabase& database, const DelimitedFile& file, FieldList columnOfField,
                CImportErrorLog& errors)
        : m_database(database), m_dictionaryId(file.dictionaryId),
          m_separator(file.separator.empty() ? kDefaultSeparator : file.separator),
          m_columnOfField(std::move(columnOfField)), m_errors(errors),
          m_write(database, file.dictionaryId) {}

    Result Run(CLineReader& reader, int64_t size, const ImportOptions& options,
               CTransferProgress& progress) {
        if (const Result result = m_write.Begin())
            return result;
        const Result result = ReadLines(reader, size, options, progress);
        const Result stored = Logged(m_write.Finish());
        return result != RESULT_OK ? result : stored;
    }

private:
    Result ReadLines(CLineReader& reader, int64_t size, const ImportOptions& options,
                     CTransferProgress& progress) {
        const int64_t first = std::max(options.firstLine, 1);
        int64_t uncommitted = 0;
        while (const std::optional<std::string_view> line = reader.ReadLine()) {
            if (++m_lineNumber % kLinesBetweenProgress == 0)
                progress.Advance(reader.Position(), size);
            if (m_lineNumber < first)
                continue;
            if (options.lineCount != ImportOptions::kAllLines &&
                m_lineNumber >= first + options.lineCount)
                break;

            const Result result = Logged(WriteLine(*line));
            if (IsFatalResult(result) && result != RESULT_INVALID_VALUE)
                return result;
            if (++uncommitted > options.transactionSize) {
                uncommitted = 0;
                if (const Result stored = Logged(m_write.Commit()))
                    return stored;
            }
        }
        return reader.Error();
    }

    Result WriteLine(std::string_view line) {
        SplitLineOffsets(line, m_separator, m_columns);
        m_texts.clear();
        for (int field = 0; field < std::ssize(m_columnOfField); ++field) {
            const int column = m_columnOfField[field];
            if (column != kEmptyColumn && column < std::ssize(m_columns))
                m_texts.push_back({field, m_columns[column]});
        }
        if (m_texts.empty())
            return m_database.ResetFieldChanges(m_dictionaryId);
        return m_database.WriteFieldTexts(m_dictionaryId, m_texts, false);
    }

    Result Logged(Result result) {
        m_errors.LogImportError(m_lineNumber, result);
        return result;
    }

    CLockedDatabase& m_database;
    const int m_dictionaryId;
    const std::string_view m_separator;
    const FieldList m_columnOfField;
    CImportErrorLog& m_errors;
    CBulkWrite m_write;
    std::vector<std::string_view> m_columns;
    std::vector<FieldText> m_texts;
    int64_t m_lineNumber = 0;
};

Result ImportLines(CLockedDatabase& database, const DelimitedFile& file,
                   const ImportOptions& options, CImportErrorLog& errors,
                   CTransferProgress& progress) {
    CLineReader reader;
    if (const Result result = reader.Open(file.path))
        return result;
    const int64_t size = GetFileLength(file.path);
    if (size == 0)
        return RESULT_OK;

    const int fieldCount = database.GetFieldCount(file.dictionaryId);
    FieldList columns = ToIndexes(ParseColumnMap(file.columnMap), fieldCount);
    if (std::ssize(columns) > fieldCount || std::ranges::count(columns, kNoSuchIndex) > 0)
        return RESULT_INVALID_COLUMN_MAP;

    progress.SetText(Translate(u"Загрузка справочника, подождите..."));
    if (size > kMostBytesWithoutWindow)
        progress.Show();
    return CLineImport(database, file, std::move(columns), errors)
        .Run(reader, size, options, progress);
}

} // namespace

ExportOutcome ExportTextFile(CLockedDatabase& database, const DelimitedFile& file, ExportMode mode,
                             CTransferProgress& progress) {
    const CKeepAwake awake;
    const int fieldCount = database.GetFieldCount(file.dictionaryId);
    CDictExporter exporter(database, file.dictionaryId,
                           ToIndexes(ParseColumnMap(file.columnMap), fieldCount), progress);
    if (const Result result = exporter.Prepare())
        return {result == RESULT_NO_SUCH_FIELD ? RESULT_INVALID_COLUMN_MAP : result};
    if (const SystemError error = DeleteFlagFile(file.flagPath))
        return {RESULT_CANNOT_DELETE_FLAG_FILE, Translate(ResultText(error))};

    progress.SetText(Translate(u"Выгрузка справочника, подождите..."));
    exporter.ShowProgress();
    if (const Result result = mode == ExportMode::Append ? AppendToFile(exporter, file)
                                                         : OverwriteFile(exporter, file))
        return {result};
    if (!file.flagPath.isEmpty() && platform::WriteWholeFile(file.flagPath, {}) != ERROR_SUCCESS)
        return {RESULT_CANNOT_CREATE_FLAG_FILE};
    return {};
}

Result ImportTextFile(CLockedDatabase& database, const DelimitedFile& file,
                      const ImportOptions& options, CImportErrorLog& errors,
                      CTransferProgress& progress) {
    const CKeepAwake awake;
    if (!file.flagPath.isEmpty() && !FileExists(file.flagPath))
        return RESULT_FLAG_FILE_NOT_FOUND;
    if (file.path.isEmpty())
        return RESULT_INVALID_FILE_NAME;
    if (const Result result = ImportLines(database, file, options, errors, progress))
        return result;
    return DeleteFlagFile(file.flagPath) == ERROR_SUCCESS ? RESULT_OK
                                                          : RESULT_CANNOT_DELETE_FLAG_FILE;
}

} // namespace ks
