#include "bench/support/bare_sqlite.h"
#include "bench/support/figure.h"
#include "bench/support/memory_http_server.h"
#include "data/db/locked_database.h"
#include "data/transfer/ftp_jobs.h"
#include "data/transfer/http_jobs.h"
#include "data/transfer/import_errors.h"
#include "data/transfer/nevko/loader.h"
#include "data/transfer/text_file.h"
#include "data/transfer/transfer_progress.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/servers.h"
#include "tests/support/terminal_folder.h"

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

namespace ks::bench {
namespace {

constexpr int kGoods = 1;
constexpr int kSizes[] = {100'000, 1'000'000};
constexpr int kRowsInTransaction = 1000;
constexpr double kImportTarget = 1.5;
constexpr double kExportTarget = 3;
/// Of the largest size against the smallest, scaled to its count.
constexpr double kLinearTarget = 1.5;
/// Above the engine's page cache, and far below the 45 MB of a file of 1,000,000 lines.
constexpr double kMemoryTargetMegabytes = 8;

/// Ascending codes are the engine's best case, and so leave our own share the largest.
struct Item {
    explicit Item(int number)
        : code(std::to_string(4'600'000'000'000 + number)),
          name("Goods number " + std::to_string(number)), quantity(number % 1000) {}

    [[nodiscard]] std::string Row() const {
        return code + ';' + name + ';' + std::to_string(quantity) + ";9.50;\r\n";
    }

    [[nodiscard]] std::string CashRegisterLine() const {
        return code + ";;" + name + ";;9.50;" + std::to_string(quantity) + ";;;;;;;;;;;1;0\r\n";
    }

    std::string code;
    std::string name;
    int quantity;
};

class CBare : public CBareSqlite {
public:
    explicit CBare(const std::string& path) : CBareSqlite(path) {
        Execute("CREATE TABLE t(F0 TEXT(20), F1 TEXT(40), F2 INT, F3 REAL);"
                "CREATE UNIQUE INDEX i0 ON t(F0)");
        m_find = Prepare("SELECT ROWID FROM t WHERE F0 = ?1");
        m_insert = Prepare("INSERT INTO t VALUES (?1, ?2, ?3, ?4)");
        m_select = Prepare("SELECT * FROM t");
    }

    void Clear() { Execute("DELETE FROM t"); }

    void Import(int count, int rowsInTransaction) {
        Begin();
        for (int number = 0; number < count; ++number) {
            const Item item(number);
            BindText(m_find, 1, item.code);
            Run(m_find);
            BindText(m_insert, 1, item.code);
            BindText(m_insert, 2, item.name);
            sqlite3_bind_int(m_insert, 3, item.quantity);
            sqlite3_bind_double(m_insert, 4, 9.5);
            Run(m_insert);
            if ((number + 1) % rowsInTransaction == 0) {
                Commit();
                Begin();
            }
        }
        Commit();
    }

    void Export(const std::filesystem::path& path) {
        std::ofstream file(path);
        while (sqlite3_step(m_select) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(m_select); ++column)
                file << sqlite3_column_text(m_select, column) << ';';
            file << "\r\n";
        }
        sqlite3_reset(m_select);
    }

private:
    sqlite3_stmt *m_find, *m_insert, *m_select;
};

/// Watches the heap while a transfer runs.
class CHeapWatch : public CTransferProgress, public CNevkoProgress {
public:
    [[nodiscard]] double GrowthMegabytes() const { return (m_most - m_before) / 1e6; }

private:
    static double Allocated() {
        const struct mallinfo2 heap = mallinfo2();
        return static_cast<double>(heap.uordblks + heap.hblkhd);
    }

    void SetPercent(int /*percent*/) override { m_most = std::max(m_most, Allocated()); }
    void SetPosition(int64_t /*inFile*/, int64_t /*inRun*/) override {
        if (++m_lines % 10'000 == 0)
            SetPercent(0);
    }

    const double m_before = Allocated();
    double m_most = m_before;
    int m_lines = 0;
};

class CBench {
public:
    explicit CBench(int size) : m_size(size) {
        test::NeedApplication();
        const CDictTableDesc table{u"Goods"_s,
                                   kGoods,
                                   {{DictFieldType::Text, u"Code"_s, 20, DICT_FIELD_KEY},
                                    {DictFieldType::Text, u"Name"_s, 40},
                                    {DictFieldType::Integer, u"Quantity"_s, 4},
                                    {DictFieldType::Real, u"Price"_s, 2}}};
        Require(m_database.Open({}, u"\\", {{table}}) == RESULT_OK);
    }

    void ImportTextFile() {
        WriteLines(m_folder.Host("files/in.txt"), "", &Item::Row);
        // The same commits as the other roads: with the default ones, of a hundred rows, the large
        // file would take minutes of waiting for the disk.
        const ImportOptions options{.transactionSize = kRowsInTransaction - 1};
        MeasureImport("text file", static_cast<int>(options.transactionSize) + 1, [&](auto& heap) {
            CImportErrorLog errors;
            return ks::ImportTextFile(m_database, {kGoods, u"\\in.txt"_s}, options, errors, heap);
        });
    }

    void ImportCashRegisterFile() {
        WriteLines(m_folder.Host("files/in.txt"), "##@@&&\r\n#\r\n", &Item::CashRegisterLine);
        MeasureImport("cash-register file", kRowsInTransaction, [&](auto& heap) {
            CNevkoLoader loader(m_database, {.path = u"\\in.txt"_s,
                                             .goods = {{kGoods, "Code;Name;Quantity;Price"}}});
            return loader.Load(heap).failed ? RESULT_FATAL_ERROR : RESULT_OK;
        });
    }

    void ImportByFtp() {
        const test::FtpServer server;
        WriteLines(server.File("in.txt"), "", &Item::Row);
        MeasureImport("FTP", kRowsInTransaction, [&](auto& heap) {
            return CFtpImportJob(m_database, {kGoods, server.Url(u"in.txt")}, {}).Run(heap);
        });
    }

    void ImportByHttp() {
        constexpr int kRowsInBlock = 1000;
        // The tests' server keeps every request and reply in a file, which would cost more than
        // the client's work.
        CMemoryHttpServer server;
        for (int round = 0; round < Rounds(); ++round) {
            server.Queue("KSResult=OK&KSRecCount=" + std::to_string(m_size));
            for (int first = 0; first < m_size; first += kRowsInBlock) {
                std::string reply = "KSResult=OK&KSRecCount=1000&KSData=";
                for (int number = first; number < first + kRowsInBlock; ++number)
                    reply += Item(number).Row();
                server.Queue(std::move(reply));
            }
        }
        MeasureImport("HTTP", kRowsInTransaction, [&](auto& heap) {
            return CHttpImportJob(m_database, {kGoods, server.Url()}).Run(heap);
        });
        Require(server.Requests() == Rounds() * (1 + m_size / kRowsInBlock),
                "every block asked for");
    }

    /// Of the records that the last import has left.
    void ExportTextFile() {
        Measure(
            "Export to a text file", kExportTarget,
            [&](auto& heap) {
                const DelimitedFile file{kGoods, u"\\out.txt"_s, {}, ";"};
                return ks::ExportTextFile(m_database, file, ExportMode::Overwrite, heap).result;
            },
            [&] { m_bare.Export(m_folder.Host("bare.txt")); });
    }

    /// The median milliseconds of each transfer.
    std::map<std::string, Comparison> times;

private:
    using Transfer = std::function<Result(CHeapWatch&)>;

    [[nodiscard]] int Rounds() const { return m_size == kSizes[0] ? 5 : 1; }

    void WriteLines(const std::filesystem::path& path, std::string_view header,
                    std::string (Item::*line)() const) const {
        std::ofstream file(path);
        file << header;
        for (int number = 0; number < m_size; ++number)
            file << (Item(number).*line)();
    }

    /// Every round starts by emptying the dictionary.
    void MeasureImport(const std::string& road, int rowsInTransaction, const Transfer& transfer) {
        Measure(
            "Import, " + road, kImportTarget,
            [&](CHeapWatch& heap) {
                Require(m_database.Clear(kGoods) == RESULT_OK);
                return transfer(heap);
            },
            [&] {
                m_bare.Clear();
                m_bare.Import(m_size, rowsInTransaction);
            });
        Require(m_database.GetRecordCount(kGoods) == m_size);
    }

    void Measure(const std::string& what, double target, const Transfer& transfer,
                 const std::function<void()>& baseline) {
        double growth = 0;
        const auto ours = [&] {
            CHeapWatch heap;
            Require(transfer(heap) == RESULT_OK);
            growth = std::max(growth, heap.GrowthMegabytes());
        };
        const Comparison median = Compare(Rounds(), ours, baseline);
        times[what] = median;
        const std::string label = what + ", " + std::to_string(m_size) + " records";
        Report({label, "ms", median.ours, median.baseline, target});
        if (m_size > kSizes[0])
            Report({label + ": heap growth", "MB", growth, 0, kMemoryTargetMegabytes});
    }

    const int m_size;
    test::TerminalFolder m_folder;
    CLockedDatabase m_database;
    CBare m_bare{m_folder.Host("bare.db")};
};

KS_BENCHMARK(Transfers) {
    std::map<std::string, Comparison> smallest;
    for (const int size : kSizes) {
        CBench bench(size);
        bench.ImportTextFile();
        bench.ImportCashRegisterFile();
        bench.ImportByFtp();
        bench.ImportByHttp();
        bench.ExportTextFile();
        if (size == kSizes[0]) {
            smallest = bench.times;
            continue;
        }
        const int factor = size / kSizes[0];
        for (const auto& [what, time] : bench.times) {
            const std::string label = what + ", " + std::to_string(size) + " records against " +
                                      std::to_string(factor) + " x " + std::to_string(kSizes[0]);
            Report({label, "ms", time.ours, factor * smallest.at(what).ours, kLinearTarget});
            // The engine's own growth, for comparison: it too slows once its cache is outgrown.
            Report({label + ", bare SQLite", "ms", time.baseline,
                    factor * smallest.at(what).baseline});
        }
    }
}

} // namespace
} // namespace ks::bench
