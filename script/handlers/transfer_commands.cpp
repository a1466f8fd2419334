// Whole dictionaries to and from text files, FTP and HTTP servers and cash-register files.

#include "shell/runtime_view.h"

#include "base/code_pages.h"
#include "base/system_library.h"
#include "data/db/locked_database.h"
#include "data/transfer/ftp_jobs.h"
#include "data/transfer/http_jobs.h"
#include "data/transfer/import_errors.h"
#include "data/transfer/nevko/loader.h"
#include "data/transfer/text_file.h"
#include "script/handlers/command_call.h"
#include "shell/dialogs/transfer_windows.h"
#include "shell/user_log.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace ks {
namespace {

// The stored choices. Режим and УдалятьФайлФлаг act on "Нет", and configurations count on that.
constexpr int kYes = 0;
constexpr int kNo = 1;
constexpr int kConsider = 0;

constexpr int kNoDictionary = -1;
constexpr int kDefaultHttpTimeoutMs = 20000;

/// The arguments that СправочникВыгрузить and СправочникЗагрузить start with.
std::optional<DelimitedFile> ReadDelimitedFile(const CCommandCall& call) {
    enum { kDictionary, kFileName, kSeparator, kFlagFile, kColumnMap };
    DelimitedFile file{.dictionaryId = call.Int(kDictionary)};
    QString separator;
    if (!call.Read(kSeparator, separator) || !call.Read(kFileName, file.path) ||
        !call.ReadOptional(kFlagFile, file.flagPath) ||
        !call.ReadOptional(kColumnMap, file.columnMap) || !call.Substitute(file.path) ||
        !call.Substitute(file.flagPath) || !call.Substitute(file.columnMap))
        return std::nullopt;
    file.separator = WideToAnsi(separator);
    return file;
}

bool ConnectShares(CCommandCall& call, const DelimitedFile& file) {
    return call.ConnectNetworkShare(file.flagPath) && call.ConnectNetworkShare(file.path);
}

FtpOptions GetFtpOptions(CRuntimeView& view) {
    const CommunicationSettings& settings = view.GetSettings().communication;
    return {Milliseconds(settings.ftpTimeout), settings.ftpPassiveMode != 0};
}

/// Gives the work a progress window that lasts as long as it does.
template <typename Window, typename Work>
auto RunInWindow(CRuntimeView& view, Work work) {
    auto outcome = [&] {
        Window window;
        return work(window);
    }();
    view.RestoreFocus();
    return outcome;
}

Result RunJob(CRuntimeView& view, CDictTransferJob& job) {
    return RunInWindow<CTransferWindow>(view, [&](auto& window) { return job.Run(window); });
}

ErrorListViewer ErrorListOver(CRuntimeView& view) {
    return [&view](const QStringList& lines) {
        CErrorListDialog dialog(lines);
        RunModalDialog(dialog);
        view.RestoreFocus();
    };
}

/// Leaves the outcome of a text file's import for the script. True when the list goes on.
bool ReportImport(CRuntimeView& view, const CCommandCall& call, Result result) {
    const bool goesOn = call.Report(result);
    if (result == RESULT_OK) {
        call.LogLine(u"Справочник успешно загружен");
    } else if (result == RESULT_FLAG_FILE_NOT_FOUND) {
        call.LogLine(u"Файл-флаг загрузки не найден");
    } else if (result == RESULT_CANNOT_DELETE_FLAG_FILE) {
        if (CUserLog* log = call.Log())
            log->LogLastError();
        view.ShowLastErrorWarning();
        return true;
    }
    return goesOn;
}

/// A transfer that fails is for the script to handle; it does not fail the command.
template <typename Job>
bool RunHttpCommand(CRuntimeView& view, const CCommandCall& call) {
    enum { kDictionary, kFieldList, kUrl, kTimeout, kParameters, kResult, kServerError };
    HttpTransfer transfer{.dictionaryId = call.Int(kDictionary)};
    int timeout = kDefaultHttpTimeoutMs;
    if (!call.Read(kUrl, transfer.url) || !call.ReadOptional(kFieldList, transfer.fieldList) ||
        !call.ReadOptional(kParameters, transfer.parameters) ||
        !call.ReadOptional(kTimeout, timeout))
        return false;
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    transfer.timeout = Milliseconds(timeout);
    transfer.deviceId = view.GetSystemLibrary().GetDeviceIdText();

    Job job(*database, transfer);
    call.LogMissingUrlLibrary();
    const Result result = RunJob(view, job);
    if constexpr (std::is_same_v<Job, CHttpImportJob>)
        view.ReloadDictionaryLists(transfer.dictionaryId);
    return call.WriteOptional(kResult, result) &&
           (result == RESULT_OK || call.WriteOptional(kServerError, job.GetResultText()));
}

std::optional<NevkoDictionary> ReadNevkoDictionary(const CCommandCall& call, size_t position) {
    if (call.Int(position) == kNoDictionary)
        return std::nullopt;
    return NevkoDictionary{call.Int(position), WideToAnsi(call.Literal(position + 1))};
}

} // namespace

bool CRuntimeView::CmdDictionaryExport(CCommandCall& call) {
    enum { kMode = 5 };
    const std::optional<DelimitedFile> file = ReadDelimitedFile(call);
    CLockedDatabase* database = file ? call.Database() : nullptr;
    if (!database)
        return false;
    if (IsFtpUrl(file->path)) {
        CFtpExportJob job(*database, *file, GetFtpOptions(*this));
        call.LogMissingUrlLibrary();
        return call.Report(RunJob(*this, job));
    }

    if (!ConnectShares(call, *file))
        return false;
    const ExportMode mode = call.Int(kMode) == kYes ? ExportMode::Overwrite : ExportMode::Append;
    const ExportOutcome outcome = RunInWindow<CTransferWindow>(
        *this, [&](auto& window) { return ExportTextFile(*database, *file, mode, window); });
    if (outcome.result != RESULT_OK)
        return call.FailWithMessage(outcome.result, outcome.message);
    call.LogLine(u"Справочник успешно выгружен");
    return true;
}

bool CRuntimeView::CmdDictionaryImport(CCommandCall& call) {
    enum { kFirstLine = 5, kLineCount };
    ImportOptions options{.transactionSize = m_settings.database.tableImportTranzCount};
    if (!call.ReadOptional(kFirstLine, options.firstLine) ||
        !call.ReadOptional(kLineCount, options.lineCount))
        return false;
    const std::optional<DelimitedFile> file = ReadDelimitedFile(call);
    CLockedDatabase* database = file ? call.Database() : nullptr;
    if (!database)
        return false;
    const auto reloadLists = [&](Result result) {
        if (result != RESULT_FLAG_FILE_NOT_FOUND)
            ReloadDictionaryLists(file->dictionaryId);
        return result;
    };
    if (IsFtpUrl(file->path)) {
        CFtpImportJob job(*database, *file, GetFtpOptions(*this));
        call.LogMissingUrlLibrary();
        return call.Report(reloadLists(RunJob(*this, job)));
    }

    if (!ConnectShares(call, *file))
        return false;
    CImportErrorLog errors;
    const Result result = reloadLists(RunInWindow<CTransferWindow>(*this, [&](auto& window) {
        return ImportTextFile(*database, *file, options, errors, window);
    }));
    const bool succeeded = ReportImport(*this, call, result);
    errors.ShowImportErrors(ErrorListOver(*this));
    return succeeded;
}

bool CRuntimeView::CmdDictionaryImportNevko(CCommandCall& call) {
    enum { kFileName, kFlagFile, kGoods, kBarcodes = 4, kDeleteFlag = 6, kLoadMark, kFirstOnly };
    NevkoRequest request{.goods = ReadNevkoDictionary(call, kGoods),
                         .barcodes = ReadNevkoDictionary(call, kBarcodes),
                         .deleteFlag = call.Int(kDeleteFlag) == kNo,
                         .useLoadMark = call.Int(kLoadMark) == kConsider,
                         .firstBarcodeOnly = call.Int(kFirstOnly) == kYes,
                         .shareUser = m_settings.communication.rsUserName,
                         .sharePassword = m_settings.communication.rsUserPass};
    if (!request.goods && !request.barcodes)
        return call.Fail(RESULT_NO_DICTIONARIES_TO_LOAD);
    if (!call.ReadOptional(kFileName, request.path) ||
        !call.ReadOptional(kFlagFile, request.flagPath))
        return false;
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;

    CNevkoLoader loader(*database, std::move(request));
    const NevkoOutcome outcome =
        RunInWindow<CNevkoWindow>(*this, [&](auto& window) { return loader.Load(window); });
    if (outcome.attempted)
        RefreshBoundComponents(kEveryDictionary);
    loader.ReportErrors(ErrorListOver(*this));
    if (!outcome.resultText.isEmpty())
        return call.FailWithMessage(RESULT_SILENT_FILE_ERROR, outcome.resultText);
    // The error list has said it all, so a failure stops the action list without a box.
    return !outcome.failed || call.Fail(RESULT_OK);
}

bool CRuntimeView::CmdDictionaryExportHttp(CCommandCall& call) {
    return RunHttpCommand<CHttpExportJob>(*this, call);
}

bool CRuntimeView::CmdDictionaryImportHttp(CCommandCall& call) {
    return RunHttpCommand<CHttpImportJob>(*this, call);
}

} // namespace ks
