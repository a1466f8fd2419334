#pragma once

#include "base/result.h"
#include "data/db/dict_types.h"
#include "data/db/field_value.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The connection to the SQL engine and its statements. Private to data/db.
namespace ks {

/// A primary result code of the engine; SQLITE_OK also stands for "row" and "done".
using EngineCode = int;
using Row = std::vector<FieldValue>;

[[nodiscard]] Result ToResult(EngineCode code);

class CEngine;

/// Whether the engine copies a bound text, or reads it where it lies: then it must stay as it is
/// until the statement has run, and be bound anew, or cleared, before the next run.
enum class TextLife { Copied, Borrowed };

/// A prepared statement. It is never left in the middle of a run, so it holds no commit back, and
/// its parameters keep their values between runs. A failure to compile or bind fails every run.
class CStatement {
public:
    CStatement() = default;
    CStatement(CEngine& engine, std::string_view sql);

    /// False when it must be prepared anew.
    [[nodiscard]] bool IsReady() const { return m_error == SQLITE_OK; }
    [[nodiscard]] EngineCode Error() const { return m_error; }
    [[nodiscard]] bool Writes() const { return !sqlite3_stmt_readonly(m_handle.get()); }
    [[nodiscard]] int ParameterCount() const;

    CStatement& Bind(int parameter, const FieldValue& value);
    /// As Bind, with a text TextLife::Borrowed.
    CStatement& BindBorrowed(int parameter, const FieldValue& value);
    /// Leaves the statement usable after a refusal.
    [[nodiscard]] EngineCode TryBind(int parameter, const FieldValue& value) {
        return BindValue(parameter, value, TextLife::Copied);
    }
    /// As TryBind with a text.
    [[nodiscard]] EngineCode TryBindText(int parameter, std::string_view text,
                                         TextLife life = TextLife::Copied);
    void ClearBindings() { sqlite3_clear_bindings(m_handle.get()); }

    [[nodiscard]] EngineCode Run();
    /// The row is left empty when there is none.
    [[nodiscard]] EngineCode ReadFirst(Row& row);
    /// Until the visitor answers false.
    [[nodiscard]] EngineCode ForEachRow(const std::function<bool(const Row&)>& visit);

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* handle) const { sqlite3_finalize(handle); }
    };

    [[nodiscard]] EngineCode BindValue(int parameter, const FieldValue& value, TextLife life);
    [[nodiscard]] EngineCode Step();
    [[nodiscard]] EngineCode Finish(EngineCode lastStep);
    void ReadColumns(Row& row);

    CEngine* m_engine = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_handle;
    EngineCode m_error = SQLITE_MISUSE;
};

class CEngine {
public:
    explicit CEngine(DatabaseSink sink) : m_sink(std::move(sink)) {}
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;
    ~CEngine();

    [[nodiscard]] EngineCode Open(const std::string& hostPath);
    [[nodiscard]] EngineCode Execute(std::string_view sql) { return CStatement(*this, sql).Run(); }

    [[nodiscard]] EngineCode Begin();
    /// Also fails when the engine has rolled the transaction back on its own since Begin.
    [[nodiscard]] EngineCode Commit();
    [[nodiscard]] bool IsInTransaction() const { return !sqlite3_get_autocommit(m_handle); }

    [[nodiscard]] RowId LastInsertedRow() const { return sqlite3_last_insert_rowid(m_handle); }
    [[nodiscard]] int ChangedRows() const { return sqlite3_changes(m_handle); }
    /// The engine's words for the last failure.
    [[nodiscard]] const std::string& LastMessage() const { return m_lastMessage; }

    /// Whatever was learnt about records holds only while the epoch stays the same. A failure
    /// starts a new one, since it may have undone earlier writes to any table.
    [[nodiscard]] uint64_t Epoch() const { return m_epoch; }
    void StartEpoch() { ++m_epoch; }

    void ShowMessage(const QString& text) const;
    void ReportRebuild(int position) const;

private:
    friend class CStatement;

    void NoteFailure(EngineCode code);

    DatabaseSink m_sink;
    sqlite3* m_handle = nullptr;
    uint64_t m_epoch = 0;
    std::string m_lastMessage;
    bool m_transactionBegun = false;
    EngineCode m_transactionLoss = SQLITE_OK;
};

} // namespace ks
