#include "bench/support/bare_sqlite.h"
#include "bench/support/figure.h"
#include "data/db/locked_database.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/terminal_folder.h"

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace ks::bench {
namespace {

constexpr int kGoods = 1;
constexpr int kSmallest = 1'000;
constexpr int kLargest = 1'000'000;
constexpr int kVisibleRows = 15;
constexpr int kRounds = 101;

enum Field { CODE, NAME, GROUP, PRICE, FIELD_COUNT };
using Record = std::array<std::string, FIELD_COUNT>;

/// Codes and names come in an order unrelated to the numbers, as scans do.
Record MakeRecord(int number, int revision = 0) {
    const auto scramble = [](uint32_t value) { return std::to_string(value * 2654435761u); };
    return {"460" + scramble(number), "Goods " + scramble(number * 7 + revision),
            std::to_string(number % 10), std::to_string((number + revision) % 1000) + ".5"};
}

class COurs {
public:
    explicit COurs(const QString& folder) {
        const CDictTableDesc table{u"Goods"_s,
                                   kGoods,
                                   {{DictFieldType::Text, u"Code"_s, 20, DICT_FIELD_KEY},
                                    {DictFieldType::Text, u"Name"_s, 40, DICT_FIELD_SORTED},
                                    {DictFieldType::Integer, u"Group"_s, 4, DICT_FIELD_SORTED},
                                    {DictFieldType::Real, u"Price"_s, 2}}};
        Require(platform::CreateFolders(folder) == ERROR_SUCCESS);
        Require(db.Open({}, folder, {{table}}) == RESULT_OK);
    }

    void Begin() { db.BeginTransaction(); }
    void Commit() { Require(db.CommitTransaction() == RESULT_OK); }

    void Write(const Record& record) {
        for (int field = 0; field < FIELD_COUNT; ++field)
            Require(db.SetFieldText(kGoods, field, record[field]) == RESULT_OK);
        Require(db.WriteRecord(kGoods, WriteKind::AddOrEdit) == RESULT_OK);
    }

    void FindAndRead(const std::string& code) {
        const KeyValue key{CODE, code};
        Require(db.FindByKey(kGoods, {&key, 1}, true) == RESULT_OK);
        for (int field = 0; field < FIELD_COUNT; ++field)
            Require(db.GetFieldValue(kGoods, field, m_read[field]) == RESULT_OK);
    }

    void Delete(const std::string& code) {
        FindAndRead(code);
        Require(db.DeleteRecord(kGoods) == RESULT_OK);
    }

    /// What a bound table asks after each write.
    void ShowTable() {
        const int count = db.GetRecordCount(kGoods);
        int position = 0;
        Require(db.MoveBy(kGoods, 0, position) == RESULT_OK);
        const int first = std::clamp(position - kVisibleRows / 2, 0, count - kVisibleRows);
        QStringList texts;
        for (int row = first; row < first + kVisibleRows; ++row)
            Require(db.ReadRowAllFields(kGoods, row, texts) == RESULT_OK);
    }

    void FilterAndSort() {
        bool requeried = false;
        (void)db.SetFilter(kGoods, GROUP, "11", DictConditionKind::NotEqual, true, requeried);
        Require(requeried && db.SetSortOrder(kGoods, NAME) == RESULT_OK);
    }

    CLockedDatabase db;

private:
    Record m_read;
};

/// Prepared statements on the same schema.
class CBare : public CBareSqlite {
public:
    explicit CBare(const std::string& path) : CBareSqlite(path) {
        Execute(
            "CREATE TABLE t(F0 TEXT(20), F1 TEXT(40), F2 INT, F3 REAL);"
            "CREATE UNIQUE INDEX i0 ON t(F0); CREATE INDEX i1 ON t(F1); CREATE INDEX i2 ON t(F2)");
        m_read = Prepare("SELECT * FROM t WHERE F0 = ?1");
        m_find = Prepare("SELECT ROWID FROM t WHERE F0 = ?1");
        m_insert = Prepare("INSERT INTO t VALUES (?1, ?2, ?3, ?4)");
        m_update = Prepare("UPDATE t SET F1 = ?2, F2 = ?3, F3 = ?4 WHERE ROWID = ?1");
        m_delete = Prepare("DELETE FROM t WHERE ROWID = ?1");
    }

    void Write(const Record& record) {
        const int64_t row = Find(record[CODE]);
        sqlite3_stmt* statement = row ? m_update : m_insert;
        if (row)
            sqlite3_bind_int64(statement, 1, row);
        else
            BindText(statement, 1, record[CODE]);
        BindText(statement, 2, record[NAME]);
        sqlite3_bind_int(statement, 3, std::stoi(record[GROUP]));
        sqlite3_bind_double(statement, 4, std::stod(record[PRICE]));
        Run(statement);
    }

    void Delete(const std::string& code) {
        sqlite3_bind_int64(m_delete, 1, Find(code));
        Run(m_delete);
    }

    void FindAndRead(const std::string& code) {
        BindText(m_read, 1, code);
        Require(sqlite3_step(m_read) == SQLITE_ROW);
        for (int field = 0; field < FIELD_COUNT; ++field)
            m_record[field] = reinterpret_cast<const char*>(sqlite3_column_text(m_read, field));
        sqlite3_reset(m_read);
    }

    /// The baseline is the write alone.
    void ShowTable() {}

private:
    int64_t Find(const std::string& code) {
        BindText(m_find, 1, code);
        const int64_t row =
            sqlite3_step(m_find) == SQLITE_ROW ? sqlite3_column_int64(m_find, 0) : 0;
        sqlite3_reset(m_find);
        return row;
    }

    sqlite3_stmt *m_read, *m_find, *m_insert, *m_update, *m_delete;
    Record m_record;
};

template <typename Store>
void WriteInBulk(Store& store, int first, int count, int revision = 0) {
    store.Begin();
    for (int number = first; number < first + count; ++number)
        store.Write(MakeRecord(number, revision));
    store.Commit();
}

/// The same records in both.
struct Stores {
    explicit Stores(int count) : size(count) {
        WriteInBulk(ours, 0, size);
        WriteInBulk(bare, 0, size);
    }

    [[nodiscard]] std::string Label(const std::string& what) const {
        return what + ", " + std::to_string(size) + " records";
    }

    int size;
    test::TerminalFolder folder;
    COurs ours{u"\\KSDB"_s};
    CBare bare{folder.Host("bare.db")};
};

void MeasureFind(Stores& stores) {
    constexpr int kFinds = 1000;
    const auto finds = [&](auto& store) {
        return [&, random = std::mt19937()]() mutable {
            for (int find = 0; find < kFinds; ++find)
                store.FindAndRead(MakeRecord(static_cast<int>(random() % stores.size))[CODE]);
        };
    };
    const Comparison times = Compare(kRounds, finds(stores.ours), finds(stores.bare));
    Report({stores.Label("Find by key and read"), "us", times.ours * 1000 / kFinds,
            times.baseline * 1000 / kFinds, 3});
}

/// Adds, edits and deletes the same new records in both, which so end as they began.
template <typename Baseline>
void MeasureWrites(const std::string& label, COurs& ours, Baseline& baseline) {
    enum Kind { ADD, EDIT, DELETE };
    Require(ours.db.MoveFirst(kGoods) == RESULT_OK);
    for (const auto& [kind, name] : {std::pair(ADD, "Add"), {EDIT, "Edit"}, {DELETE, "Delete"}}) {
        const auto writes = [kind = kind](auto& store) {
            return [&store, kind, number = kLargest]() mutable {
                const Record record = MakeRecord(number++, kind == EDIT);
                if (kind == DELETE)
                    store.Delete(record[CODE]);
                else
                    store.Write(record);
                store.ShowTable();
            };
        };
        const Comparison times = Compare(kRounds, writes(ours), writes(baseline));
        Report({name + label, "ms", times.ours, times.baseline, 2});
    }
}

void MeasurePositionMemory(Stores& stores) {
    const auto allocated = [] { return static_cast<double>(mallinfo2().uordblks); };
    const double before = allocated();
    Require(stores.ours.db.MoveFirst(kGoods) == RESULT_OK);
    Report({stores.Label("Memory for positions"), "bytes a record",
            (allocated() - before) / stores.size, 0, 16});
}

KS_BENCHMARK(Dictionary) {
    for (const int size : {kSmallest, 100'000, kLargest}) {
        Stores stores(size);
        COurs small(u"\\Small"_s);
        WriteInBulk(small, 0, kSmallest);
        const auto measureWrites = [&](const std::string& view) {
            MeasureWrites(stores.Label(view), stores.ours, stores.bare);
            if (size == kLargest)
                MeasureWrites(stores.Label(view) + " against 1000", stores.ours, small);
        };

        MeasureFind(stores);
        if (size == kLargest)
            MeasurePositionMemory(stores);
        measureWrites(" and show");
        stores.ours.FilterAndSort();
        small.FilterAndSort();
        measureWrites(" and show filtered and sorted");
    }
}

KS_BENCHMARK(BulkWrites) {
    // Each round edits half of its records and adds the other half.
    constexpr int kWrites = 100'000;
    Stores stores(kWrites / 2);
    const auto rounds = [](auto& store) {
        return [&store, round = 0]() mutable {
            ++round;
            WriteInBulk(store, (round - 1) * kWrites / 2, kWrites, round);
        };
    };
    const Comparison times = Compare(3, rounds(stores.ours), rounds(stores.bare));
    Report({"100000 keyed writes in a transaction", "ms", times.ours, times.baseline, 1.5});
}

} // namespace
} // namespace ks::bench
