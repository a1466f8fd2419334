#include "data/transfer/nevko/loader.h"

#include "base/line_reader.h"
#include "base/paths.h"
#include "base/text.h"
#include "base/translate.h"
#include "comm/net/keep_awake.h"
#include "comm/net/net_share_connections.h"
#include "data/db/locked_database.h"
#include "data/transfer/bulk_write.h"
#include "data/transfer/nevko/commands.h"
#include "data/transfer/nevko/mapping.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace ks {
namespace {

constexpr std::string_view kSignature = "##@@&&";
constexpr std::string_view kNotLoadedMark = "#";
constexpr std::string_view kLoadedMark = "@";
constexpr int kHeaderLines = 2;
constexpr size_t kLongestHeaderLine = 8;

constexpr std::string_view kCommandPrefix = "$$$";
constexpr std::string_view kFirstCommand = "$$$ADDQUANTITY";
constexpr int kLinesBetweenTicks = 100;
constexpr int kLinesBetweenCommits = 1000;

NevkoOutcome Failure(QString text = {}) {
    return {.failed = true, .resultText = std::move(text)};
}

NevkoOutcome Failure(Result result) {
    return Failure(Translate(ResultText(result)));
}

/// The offset of the second line; empty for a file that is not to be loaded.
std::optional<int64_t> CheckFile(const QString& path, bool useLoadMark) {
    // A file of another kind may have no line break at all, so only its start is read.
    std::array<char, kHeaderLines*(kLongestHeaderLine + 1)> buffer{};
    size_t count = 0;
    platform::CFile file;
    if (file.Open(path, platform::OpenMode::Read) != ERROR_SUCCESS ||
        file.Read(buffer, count) != ERROR_SUCCESS)
        return std::nullopt;

    size_t position = 0;
    const auto nextLineIs = [&](std::string_view expected) {
        const auto line = NextTokenA({buffer.data(), count}, '\n', position);
        return line && line->size() <= kLongestHeaderLine && TrimRightA(*line, "\r") == expected;
    };
    if (!nextLineIs(kSignature))
        return std::nullopt;
    const auto markOffset = static_cast<int64_t>(position);
    if (useLoadMark && !nextLineIs(kNotLoadedMark))
        return std::nullopt;
    return markOffset;
}

} // namespace

CNevkoLoader::CNevkoLoader(CLockedDatabase& database, NevkoRequest request)
    : m_database(database), m_request(std::move(request)) {}

NevkoOutcome CNevkoLoader::Load(CNevkoProgress& progress) {
    const CKeepAwake awake;
    if (!m_request.goods && !m_request.barcodes)
        return Failure(Translate(u"Не задано ни одного справочника для загрузки"));
    QString complaint;
    const auto parse = [&](NevkoMappingKind kind, const std::optional<NevkoDictionary>& given) {
        if (!given || !complaint.isEmpty())
            return std::optional<NevkoFieldMapping>();
        return ParseMapping(kind, m_database.GetStructure().FindTableById(given->id),
                            given->mapping, complaint);
    };
    auto goods = parse(NEVKO_MAPPING_GOODS, m_request.goods);
    auto barcodes = parse(NEVKO_MAPPING_BARCODES, m_request.barcodes);
    if (!complaint.isEmpty())
        return Failure(complaint);

    CNetShareConnections shares;
    const auto connect = [&](const QString& path) {
        return shares.Connect(path, m_request.shareUser, m_request.sharePassword);
    };
    const bool hasFlag = !m_request.flagPath.isEmpty();
    if (const Result result = connect(m_request.flagPath))
        return Failure(result);
    if (hasFlag && !FileExists(m_request.flagPath))
        return {.attempted = false};
    if (const Result result = connect(m_request.path))
        return Failure(result);
    const std::vector<SourceFile> files = FindSourceFiles();
    if (files.empty())
        return Failure(Translate(u"Нет данных для загрузки"));

    CNevkoCommands commands(m_database, std::move(goods), std::move(barcodes),
                            m_request.firstBarcodeOnly, m_errors);
    if (commands.PrepareStatements() != RESULT_OK) {
        return Failure(
            Translate(u"Невзможно создать команду, возможно, неверная строка соответствий"));
    }
    NevkoOutcome outcome = LoadFiles(files, {commands, progress});
    if (hasFlag && m_request.deleteFlag)
        std::ignore = platform::RemoveFile(m_request.flagPath);
    return outcome;
}

std::vector<CNevkoLoader::SourceFile> CNevkoLoader::FindSourceFiles() const {
    const QString folder = SplitPath(m_request.path).folder;
    QStringList names = ListFolderFiles(m_request.path);
    names.sort();
    std::vector<SourceFile> files;
    for (const QString& name : std::as_const(names)) {
        const QString path = folder + name;
        const std::optional<int64_t> markOffset = CheckFile(path, m_request.useLoadMark);
        if (const int64_t size = markOffset ? GetFileLength(path) : 0; size > 0)
            files.push_back({name, path, size, *markOffset});
    }
    return files;
}

NevkoOutcome CNevkoLoader::LoadFiles(const std::vector<SourceFile>& files, FileRun run) {
    int64_t total = 0;
    for (const SourceFile& file : files)
        total += file.size;
    run.progress.StartRun(total);

    int number = 0;
    for (const SourceFile& file : files) {
        run.progress.StartFile(
            Format(u"%s [%d %s %d]", file.name, ++number, Translate(u"из"), files.size()),
            file.size);
        run.activity = Format(u"%s...", file.name);
        run.progress.SetActivity(run.activity);
        m_errors.SetFile(file.path);
        if (NevkoOutcome outcome = ProcessFile(file, run); outcome.failed)
            return outcome;
        if (m_request.useLoadMark)
            MarkLoaded(file);
        run.offsetInRun += file.size;
    }
    return {};
}

NevkoOutcome CNevkoLoader::ProcessFile(const SourceFile& file, const FileRun& run) {
    CLineReader reader;
    if (reader.Open(file.path) != RESULT_OK)
        return Failure(RESULT_FILE_UNAVAILABLE);
    CBulkWrite write(m_database);
    Result stored = write.Begin();
    if (stored == RESULT_OK)
        stored = write.Finish(ProcessLines(reader, write, run));
    if (stored != RESULT_OK)
        AddFileError(stored);

    if (reader.Error() != RESULT_OK)
        return Failure(reader.Error());
    return {.failed = stored != RESULT_OK || run.commands.IsStopped()};
}

/// Gives the failure of a commit; the reader and the commands keep their own.
Result CNevkoLoader::ProcessLines(CLineReader& reader, CBulkWrite& write, const FileRun& run) {
    const NevkoCommandInfo* command = CNevkoCommands::FindCommand(kFirstCommand);
    for (int64_t index = 0; !run.commands.IsStopped(); ++index) {
        const std::optional<std::string_view> read = reader.ReadLine();
        if (!read)
            break;
        if (index % kLinesBetweenTicks == 0)
            CKeepAwake::Tick();
        if (reader.LineWasTooLong()) {
            if (index >= kHeaderLines && command && command->onLine) {
                m_errors.SetLine(index + 1);
                run.commands.RefuseLine();
            }
            continue;
        }
        const std::string_view line = TrimA(TrimRightA(*read, "\r\n"));
        if (index < kHeaderLines || line.empty())
            continue;

        m_errors.SetLine(index + 1);
        if (line.starts_with(kCommandPrefix)) {
            command = CNevkoCommands::FindCommand(line);
            if (command && command->onCommand)
                RunCommand(*command, run);
            continue;
        }
        if (command && command->onLine)
            (run.commands.*command->onLine)(line);
        run.progress.SetPosition(reader.Position(), run.offsetInRun + reader.Position());
        if (const Result result = index % kLinesBetweenCommits == 0 ? write.Commit() : RESULT_OK)
            return result;
    }
    return RESULT_OK;
}

void CNevkoLoader::RunCommand(const NevkoCommandInfo& command, const FileRun& run) {
    const bool isAnnounced = !command.activity.isEmpty();
    if (isAnnounced)
        run.progress.SetActivity(Translate(command.activity));
    (run.commands.*command.onCommand)();
    if (isAnnounced)
        run.progress.SetActivity(run.activity);
}

void CNevkoLoader::MarkLoaded(const SourceFile& file) {
    platform::CFile output;
    const bool marked = output.Open(file.path, platform::OpenMode::Update) == ERROR_SUCCESS &&
                        output.Seek(file.markOffset) == ERROR_SUCCESS &&
                        output.Write(kLoadedMark) == ERROR_SUCCESS &&
                        output.Flush() == ERROR_SUCCESS && output.Close() == ERROR_SUCCESS;
    if (!marked)
        AddFileError(RESULT_FILE_UNAVAILABLE);
}

void CNevkoLoader::AddFileError(Result result) {
    m_errors.SetLine(std::nullopt);
    m_errors.AddError(Translate(ResultText(result)));
}

} // namespace ks
