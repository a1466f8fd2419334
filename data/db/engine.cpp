#include "data/db/engine.h"

#include "base/translate.h"
#include "data/db/case_folding.h"
#include "data/db/engine_files.h"

#include <utility>

namespace ks {
namespace {

constexpr std::string_view kConnectionSettings[] = {
    "PRAGMA page_size = 1024",
    // The file is ours alone, so a read need not look at the disk for another's changes. It also
    // makes the last step of a commit a synced write to the journal, which a power cut cannot undo
    // as it can a deletion.
    "PRAGMA locking_mode = EXCLUSIVE",
    "PRAGMA synchronous = FULL",
    "PRAGMA journal_size_limit = 65536",
    // Otherwise emptying a table would need room for all of it in the journal.
    "PRAGMA secure_delete = OFF",
    // A big transaction keeps up to 4 MB of its changed pages before it writes any of them early,
    // so that an import of many records writes each page once instead of again and again, and
    // each page written early is checked against outside hands at the cost of a few system calls.
    "PRAGMA cache_spill = 4096",
};

void ReadColumn(sqlite3_value* column, FieldValue& value) {
    switch (sqlite3_value_type(column)) {
    case SQLITE_NULL: value = {}; break;
    case SQLITE_INTEGER: value = int64_t{sqlite3_value_int64(column)}; break;
    case SQLITE_FLOAT: value = sqlite3_value_double(column); break;
    default:
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(column));
        const std::string_view text(bytes, bytes ? sqlite3_value_bytes(column) : 0);
        if (auto* earlier = std::get_if<std::string>(&value))
            *earlier = text; // reuses the memory, row after row
        else
            value = std::string(text);
    }
}

} // namespace

Result ToResult(EngineCode code) {
    switch (code) {
    case SQLITE_OK: return RESULT_OK;
    case SQLITE_CONSTRAINT: return RESULT_NOT_UNIQUE;
    case SQLITE_FULL: return RESULT_NO_FREE_SPACE;
    case SQLITE_CANTOPEN: return RESULT_CANNOT_OPEN_DATABASE;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return RESULT_TABLE_LOCKED;
    default: return RESULT_FATAL_DATABASE_ERROR;
    }
}

CStatement::CStatement(CEngine& engine, std::string_view sql) : m_engine(&engine) {
    sqlite3_stmt* handle = nullptr;
    m_error = sqlite3_prepare_v2(engine.m_handle, sql.data(), static_cast<int>(sql.size()), &handle,
                                 nullptr);
    m_handle.reset(handle);
    if (m_error != SQLITE_OK)
        engine.NoteFailure(m_error);
    else if (!handle)
        m_error = SQLITE_MISUSE; // the text holds no statement
}

int CStatement::ParameterCount() const {
    return sqlite3_bind_parameter_count(m_handle.get());
}

CStatement& CStatement::Bind(int parameter, const FieldValue& value) {
    m_error = TryBind(parameter, value);
    return *this;
}

EngineCode CStatement::TryBindText(int parameter, std::string_view text, TextLife life) {
    if (!IsReady())
        return m_error;
    // A view of nothing may point nowhere, which the engine would take for NULL.
    return sqlite3_bind_text(m_handle.get(), parameter, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()),
                             life == TextLife::Borrowed ? SQLITE_STATIC : SQLITE_TRANSIENT);
}

CStatement& CStatement::BindBorrowed(int parameter, const FieldValue& value) {
    m_error = BindValue(parameter, value, TextLife::Borrowed);
    return *this;
}

EngineCode CStatement::BindValue(int parameter, const FieldValue& value, TextLife life) {
    if (!IsReady())
        return m_error;
    if (const auto* text = std::get_if<std::string>(&value))
        return TryBindText(parameter, *text, life);
    if (const auto* integer = std::get_if<int64_t>(&value))
        return sqlite3_bind_int64(m_handle.get(), parameter, *integer);
    if (const auto* real = std::get_if<double>(&value))
        return sqlite3_bind_double(m_handle.get(), parameter, *real);
    return sqlite3_bind_null(m_handle.get(), parameter);
}

EngineCode CStatement::Run() {
    return Finish(Step());
}

EngineCode CStatement::ReadFirst(Row& row) {
    const EngineCode code = Step();
    if (code == SQLITE_ROW)
        ReadColumns(row);
    else
        row.clear();
    return Finish(code);
}

EngineCode CStatement::ForEachRow(const std::function<bool(const Row&)>& visit) {
    Row row;
    EngineCode code = Step();
    for (; code == SQLITE_ROW; code = Step()) {
        ReadColumns(row);
        if (!visit(row))
            break;
    }
    return Finish(code);
}

EngineCode CStatement::Step() {
    return IsReady() ? sqlite3_step(m_handle.get()) : m_error;
}

EngineCode CStatement::Finish(EngineCode lastStep) {
    sqlite3_reset(m_handle.get());
    if (lastStep == SQLITE_ROW || lastStep == SQLITE_DONE)
        return SQLITE_OK;
    if (m_engine)
        m_engine->NoteFailure(lastStep);
    return lastStep;
}

void CStatement::ReadColumns(Row& row) {
    const int count = sqlite3_data_count(m_handle.get());
    row.resize(count);
    for (int column = 0; column < count; ++column)
        ReadColumn(sqlite3_column_value(m_handle.get(), column), row[column]);
}

CEngine::~CEngine() {
    if (const EngineCode code = sqlite3_close(m_handle); code != SQLITE_OK) {
        ShowMessage(FormatTranslated(u"Ошибка при попытке закрыть БД: %i", code));
        sqlite3_close_v2(m_handle);
    }
}

EngineCode CEngine::Open(const std::string& hostPath) {
    // An empty name would open a temporary database, and lose all that is written to it.
    if (hostPath.empty())
        return SQLITE_CANTOPEN;
    EngineCode code = sqlite3_open_v2(
        hostPath.c_str(), &m_handle,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, EngineFileLayer());
    if (code == SQLITE_OK)
        code = RegisterCaseFolding(m_handle);
    for (const std::string_view setting : kConnectionSettings) {
        if (code == SQLITE_OK)
            code = Execute(setting);
    }
    return code;
}

EngineCode CEngine::Begin() {
    if (IsInTransaction())
        return SQLITE_OK;
    // Bulk writes go faster when no count or order has to follow them.
    StartEpoch();
    const EngineCode code = Execute("BEGIN");
    m_transactionBegun = code == SQLITE_OK;
    m_transactionLoss = SQLITE_OK;
    return code;
}

EngineCode CEngine::Commit() {
    m_transactionBegun = false;
    if (!IsInTransaction())
        return std::exchange(m_transactionLoss, SQLITE_OK);
    const EngineCode code = Execute("COMMIT");
    if (IsInTransaction())
        (void)Execute("ROLLBACK");
    return code;
}

void CEngine::ShowMessage(const QString& text) const {
    if (m_sink.showMessage)
        m_sink.showMessage(text);
}

void CEngine::ReportRebuild(int position) const {
    if (m_sink.onRebuild)
        m_sink.onRebuild(position);
}

void CEngine::NoteFailure(EngineCode code) {
    m_lastMessage = sqlite3_errmsg(m_handle);
    if (code == SQLITE_CONSTRAINT)
        return; // undoes only its own statement
    StartEpoch();
    if (m_transactionBegun && !IsInTransaction()) {
        m_transactionBegun = false;
        m_transactionLoss = code;
    }
}

} // namespace ks
