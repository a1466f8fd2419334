// The example's stock count, from a line on the scanner's port to the painted form.

#include "base/code_pages.h"
#include "bench/support/figure.h"
#include "data/db/locked_database.h"
#include "example/stock_count.h"
#include "shell/runtime_view.h"
#include "tests/support/app/program.h"
#include "tests/support/app/terminal.h"

#include <sqlite3.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace ks::bench {
namespace {

using namespace example;

constexpr int kRounds = 10;
constexpr int kScansPerRound = 100;
constexpr int kScans = kRounds * kScansPerRound;

struct Stock {
    int goods;
    /// The first goods have a counted line, of one piece.
    int counted;
};

constexpr Stock kSmall{1'000, 100};
constexpr Stock kLarge{1'000'000, 100'000};

void Require(bool condition, const char* what) {
    if (!condition)
        throw std::runtime_error(what);
}

/// In an order unrelated to the numbers, as real barcodes come.
std::string Barcode(int number) {
    return "200" + std::to_string(static_cast<uint32_t>(number) * 2654435761U);
}

std::string Name(int number) {
    return WideToAnsi(u"Товар со склада № %1"_s.arg(number));
}

void Fill(CDictDatabase& database, int dictionary, int count) {
    database.BeginTransaction();
    for (int number = 0; number < count; ++number) {
        const std::string values[] = {Barcode(number), Name(number), "1"};
        for (int field = 0; field < database.GetFieldCount(dictionary); ++field)
            Require(database.SetFieldText(dictionary, field, values[field]) == RESULT_OK, "set");
        Require(database.WriteKeyedRecord(dictionary) == RESULT_OK, "write");
    }
    Require(database.CommitTransaction() == RESULT_OK, "commit");
}

/// The engine alone, with the same records, page size and durability: a find and a write.
class CBareCount {
public:
    CBareCount(const std::string& path, const Stock& stock) {
        Require(sqlite3_open(path.c_str(), &m_db) == SQLITE_OK, "open");
        Execute("PRAGMA page_size = 1024; PRAGMA locking_mode = EXCLUSIVE;"
                "PRAGMA synchronous = FULL; PRAGMA journal_size_limit = 65536;"
                "PRAGMA secure_delete = OFF;"
                "CREATE TABLE goods(code TEXT UNIQUE, name TEXT);"
                "CREATE TABLE counted(code TEXT UNIQUE, name TEXT, quantity INT); BEGIN");
        m_find = Prepare("SELECT name FROM goods WHERE code = ?1");
        m_count = Prepare("INSERT INTO counted VALUES (?1, ?2, 1) "
                          "ON CONFLICT DO UPDATE SET quantity = quantity + 1");
        sqlite3_stmt* add = Prepare("INSERT INTO goods VALUES (?1, ?2)");
        for (int number = 0; number < stock.goods; ++number) {
            Write(add, Barcode(number), Name(number));
            if (number < stock.counted)
                Write(m_count, Barcode(number), Name(number));
        }
        Execute("COMMIT");
    }
    CBareCount(const CBareCount&) = delete;
    CBareCount& operator=(const CBareCount&) = delete;

    ~CBareCount() {
        while (sqlite3_stmt* statement = sqlite3_next_stmt(m_db, nullptr))
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }

    void Scan(const std::string& barcode) {
        sqlite3_bind_text(m_find, 1, barcode.c_str(), -1, SQLITE_STATIC);
        Require(sqlite3_step(m_find) == SQLITE_ROW, "find");
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(m_find, 0));
        sqlite3_reset(m_find);
        Write(m_count, barcode, name);
    }

private:
    void Execute(const char* sql) {
        Require(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
    }

    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Require(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
        return statement;
    }

    static void Write(sqlite3_stmt* statement, const std::string& barcode,
                      const std::string& name) {
        sqlite3_bind_text(statement, 1, barcode.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, name.c_str(), -1, SQLITE_STATIC);
        Require(sqlite3_step(statement) == SQLITE_DONE, "write");
        sqlite3_reset(statement);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_find = nullptr;
    sqlite3_stmt* m_count = nullptr;
};

class CPaintCounter : public QObject {
public:
    int count = 0;

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

/// One stock in a database of its own on the terminal, and the same in the bare engine.
class CScanRun {
public:
    CScanRun(test::TerminalDriver& terminal, const Stock& stock)
        : m_terminal(terminal), m_stock(stock),
          m_bare(terminal.folder.Host("bare" + std::to_string(stock.goods)), stock) {
        Start();
        Fill(*terminal.View().GetDatabase(), kGoods, stock.goods);
        Fill(*terminal.View().GetDatabase(), kCounted, stock.counted);
        terminal.Quit();
    }

    /// From a start of the program to its end.
    void MeasureRound() {
        Start();
        m_terminal.Click(kCountButton);
        CPaintCounter paints;
        for (QWidget* part : m_terminal.Control(kLineTable).findChildren<QWidget*>())
            part->installEventFilter(&paints);

        for (int scan = 0; scan < kScansPerRound; ++scan) {
            // In turns, goods that have a line and goods that most likely have none.
            const int choice = scan % 2 ? m_stock.goods : m_stock.counted;
            const std::string barcode = Barcode(static_cast<int>(m_random() % choice));
            const QString text = QString::fromStdString(barcode);
            paints.count = 0;
            ours.push_back(MeasureMilliseconds([&] { m_terminal.Scan(text); }));
            Require(paints.count > 0 && m_terminal.Text(kCardBarcode) == text,
                    "A scan was not shown");
            bare.push_back(MeasureMilliseconds([&] { m_bare.Scan(barcode); }));
        }
        m_terminal.Click(kMenuButton);
        Require(m_terminal.Text(kPieceTotal).toInt() == m_stock.counted + std::ssize(ours),
                "A scan was lost");
        m_terminal.Quit();
    }

    /// The milliseconds of each scan.
    std::vector<double> ours;
    std::vector<double> bare;

private:
    void Start() {
        m_terminal.settings.database.path = u"\\Stock%1"_s.arg(m_stock.goods);
        m_terminal.Start(MakeStockCount());
    }

    test::TerminalDriver& m_terminal;
    Stock m_stock;
    CBareCount m_bare;
    std::mt19937 m_random;
};

/// Of the executable itself, over a start, the scans and an export, on the stock that ran last.
double MeasurePeakMemory(const test::TerminalFolder& folder, const Stock& stock) {
    test::Program program(folder, test::BinaryPath("KS"), {u"/a"_s}, {u"QT_LOGGING_RULES="_s});
    std::ofstream scanner(folder.Host("devices/scanner"));
    const QString exportFile(kCountFile);
    const auto exportedLines = [&] { return std::ranges::count(folder.Read(exportFile), '\n'); };
    // Scans are dropped until the first form is open; an export shows that it is.
    Require(test::WaitUntil([&] {
                scanner << kExportBarcode << std::endl;
                program.waitForFinished(500);
                return exportedLines() >= stock.counted;
            }),
            "The program takes no scans");
    const auto lines = exportedLines();
    for (int scan = 0; scan < kScans; ++scan)
        scanner << Barcode(stock.goods - 1 - scan) << '\n';
    scanner << kExportBarcode << std::endl;
    Require(test::WaitUntil([&] { return exportedLines() > lines; }), "Nothing was counted");
    return PeakResidentMegabytes(static_cast<int>(program.processId()));
}

KS_BENCHMARK(Scan) {
    test::TerminalDriver terminal;
    terminal.folder.Write(QString(kGoodsFile), "");
    CScanRun small(terminal, kSmall);
    CScanRun large(terminal, kLarge);
    // In turns, so that a busy machine slows both alike.
    for (int round = 0; round < kRounds; ++round) {
        small.MeasureRound();
        large.MeasureRound();
    }

    const std::string name = "Scan to the painted form, 1000000 goods";
    const double median = Percentile(large.ours, 0.5);
    Report({name + ", median, against 1000", "ms", median, Percentile(small.ours, 0.5), 2});
    Report({name + ", median, against bare SQLite", "ms", median, Percentile(large.bare, 0.5), 2});
    Report({name + ", 99th percentile, against bare SQLite", "ms", Percentile(large.ours, 0.99),
            Percentile(large.bare, 0.99)});
    Report({"Peak resident memory while counting, 1000000 goods", "MB",
            MeasurePeakMemory(terminal.folder, kLarge), 0, 90});
}

} // namespace
} // namespace ks::bench
