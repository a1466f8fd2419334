#pragma once

#include "bench/support/figure.h"

#include <sqlite3.h>

#include <string>

namespace ks::bench {

/// The baseline of database work: the engine alone, with the program's page size and durability.
class CBareSqlite {
public:
    explicit CBareSqlite(const std::string& path) {
        Require(sqlite3_open_v2(path.c_str(), &m_db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                nullptr) == SQLITE_OK);
        Execute("PRAGMA page_size = 1024; PRAGMA locking_mode = EXCLUSIVE;"
                "PRAGMA synchronous = FULL; PRAGMA journal_size_limit = 65536;"
                "PRAGMA secure_delete = OFF");
    }
    CBareSqlite(const CBareSqlite&) = delete;
    CBareSqlite& operator=(const CBareSqlite&) = delete;

    ~CBareSqlite() {
        while (sqlite3_stmt* statement = sqlite3_next_stmt(m_db, nullptr))
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }

    void Begin() { Execute("BEGIN"); }
    void Commit() { Execute("COMMIT"); }

protected:
    void Execute(const char* sql) {
        Require(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK);
    }

    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Require(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK);
        return statement;
    }

    /// The text must last until the statement has run.
    static void BindText(sqlite3_stmt* statement, int parameter, const std::string& text) {
        sqlite3_bind_text(statement, parameter, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }

    static void Run(sqlite3_stmt* statement) {
        Require(sqlite3_step(statement) == SQLITE_DONE);
        sqlite3_reset(statement);
    }

private:
    sqlite3* m_db = nullptr;
};

} // namespace ks::bench
