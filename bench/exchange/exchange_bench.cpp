#include "base/settings/settings.h"
#include "base/system_library.h"
#include "bench/support/figure.h"
#include "comm/exchange/bluetooth_manager.h"
#include "comm/exchange/exchange_session.h"
#include "comm/exchange/exchange_status.h"
#include "data/db/locked_database.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/terminal_folder.h"

#include <sqlite3.h>

#include <thread>

namespace ks::bench {
namespace {

using test::ScriptedPc;

constexpr int kRecords = 100'000;
constexpr uint32_t kBufferSize = 32000;
constexpr int kRounds = 5;
constexpr int kClearFirst = 1;

struct Article {
    std::string barcode;
    std::string name;
    int count;
    double price;
};

std::vector<Article> MakeArticles(int count) {
    std::vector<Article> articles;
    for (int64_t index = 0; index < count; ++index) {
        articles.push_back({std::to_string(4'600'000'000'000 + index * 7919 % 1'000'003),
                            "Article of the stock no " + std::to_string(1'000'000 + index),
                            static_cast<int>(index % 500), static_cast<double>(index) / 4});
    }
    return articles;
}

std::vector<std::string> ToRecords(const std::vector<Article>& articles) {
    std::vector<std::string> records;
    for (const auto& [barcode, name, count, price] : articles)
        records.push_back(test::Wire().Text(barcode).Text(name).U32(count).Real(price));
    return records;
}

/// A terminal with one dictionary, whose link to the given port is open.
struct Terminal {
    explicit Terminal(uint16_t port) {
        test::NeedApplication();
        using enum DictFieldType;
        const CDictStructure structure{{{u"Articles"_s,
                                         1,
                                         {{Text, u"Barcode"_s, 13, DICT_FIELD_KEY},
                                          {Text, u"Name"_s, 40},
                                          {Integer, u"Count"_s, 4},
                                          {Real, u"Price"_s, 2}}}}};
        Require(platform::CreateFolders(u"\\KSDB") == ERROR_SUCCESS &&
                    database.Open({}, u"\\KSDB", structure) == RESULT_OK,
                "open the database");
        settings.communication.defaultPcHost = u"127.0.0.1"_s;
        settings.communication.tcpPort = port;
        settings.communication.tcpIpBuffSize = kBufferSize;
        session.Attach(&database, status);
        Require(session.Start(ConnectionKind::Form, false, 0ms), "start the link");
    }

    test::TerminalFolder folder;
    CSettings settings;
    PortAliases aliases;
    CSystemLibrary adapter;
    CBluetoothManager bluetooth{adapter};
    CLockedDatabase database;
    CExchangeStatus status{[] {}};
    CExchangeSession session{settings, aliases, bluetooth};
};

enum class Writes { Plain, Keyed };

/// Bare SQLite on the same schema, page size and durability. A keyed write looks for the key first.
double WriteBare(const std::vector<Article>& articles, size_t perCommit, Writes writes) {
    const test::TerminalFolder folder;
    sqlite3* engine = nullptr;
    sqlite3_open(folder.Host("bare").c_str(), &engine);
    const auto run = [engine](const char* sql) {
        Require(sqlite3_exec(engine, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
    };
    run("PRAGMA page_size = 1024; PRAGMA locking_mode = EXCLUSIVE; PRAGMA synchronous = FULL;"
        "CREATE TABLE t(F0 TEXT(13), F1 TEXT(40), F2 INT, F3 REAL); CREATE UNIQUE INDEX u ON "
        "t(F0)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(engine, "INSERT INTO t VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(engine, "SELECT ROWID FROM t WHERE F0 = ?", -1, &find, nullptr);

    const double time = MeasureMilliseconds([&] {
        run("BEGIN");
        size_t written = 0;
        for (const auto& [barcode, name, count, price] : articles) {
            if (writes == Writes::Keyed) {
                sqlite3_bind_text64(find, 1, barcode.data(), barcode.size(), nullptr, SQLITE_UTF8);
                Require(sqlite3_step(find) == SQLITE_DONE, "find");
                sqlite3_reset(find);
            }
            sqlite3_bind_text64(insert, 1, barcode.data(), barcode.size(), nullptr, SQLITE_UTF8);
            sqlite3_bind_text64(insert, 2, name.data(), name.size(), nullptr, SQLITE_UTF8);
            sqlite3_bind_int(insert, 3, count);
            sqlite3_bind_double(insert, 4, price);
            Require(sqlite3_step(insert) == SQLITE_DONE, "insert");
            sqlite3_reset(insert);
            if (++written % perCommit == 0)
                run("COMMIT; BEGIN");
        }
        run("COMMIT");
    });
    sqlite3_finalize(find);
    sqlite3_finalize(insert);
    sqlite3_close(engine);
    return time;
}

struct Times {
    double import = 0;
    double readBack = 0;
};

Times Exchange(const std::vector<std::string>& records, int flags) {
    test::Listener listener;
    Terminal terminal(listener.Port());
    ScriptedPc pc = ScriptedPc::Accept(listener);
    std::string exported;
    const Times times{
        MeasureMilliseconds(
            [&] { Require(pc.Import(0, records, SIZE_MAX, flags) == 0, "import"); }),
        MeasureMilliseconds([&] { Require(pc.Export(0, 4, exported) == 0, "export"); })};
    // Each of a record's two texts comes back without its terminator.
    Require(exported.size() == records.size() * (records[0].size() - 2), "get every record back");
    return times;
}

double ProcessorPercentDuring(std::chrono::seconds duration) {
    const double before = ProcessorSeconds();
    std::this_thread::sleep_for(duration);
    return (ProcessorSeconds() - before) * 100 / static_cast<double>(duration.count());
}

KS_BENCHMARK(ImportAndExport) {
    constexpr size_t kBlockOverhead = 16;
    constexpr size_t kBlocksPerCommit = 100;
    const std::vector<Article> articles = MakeArticles(kRecords);
    const std::vector<std::string> records = ToRecords(articles);
    // Both sizes outgrow the engine's cache; a dictionary that fits it is read faster per record.
    const std::vector<std::string> fourfold = ToRecords(MakeArticles(4 * kRecords));
    const size_t perCommit = (kBufferSize - kBlockOverhead) / records[0].size() * kBlocksPerCommit;

    std::vector<double> bare, bareKeyed, plain, keyed, exportAll, exportFourfold;
    for (int round = 0; round < kRounds; ++round) {
        bare.push_back(WriteBare(articles, perCommit, Writes::Plain));
        bareKeyed.push_back(WriteBare(articles, perCommit, Writes::Keyed));
        const Times times = Exchange(records, kClearFirst);
        plain.push_back(times.import);
        exportAll.push_back(times.readBack);
        keyed.push_back(Exchange(records, 0).import);
        exportFourfold.push_back(Exchange(fourfold, kClearFirst).readBack);
    }
    const auto median = [](const std::vector<double>& samples) { return Percentile(samples, 0.5); };
    Report({"PC import of 100,000 records over TCP", "ms", median(plain), median(bare), 1.5});
    Report({"The same, merged by key, against keyed writes", "ms", median(keyed), median(bareKeyed),
            1.5});
    Report({"PC export of 400,000 records, against 4 x that of 100,000", "ms",
            median(exportFourfold), 4 * median(exportAll), 1.5});
}

KS_BENCHMARK(IdleLink) {
    {
        test::Listener listener;
        const Terminal terminal(listener.Port());
        const ScriptedPc pc = ScriptedPc::Accept(listener);
        Report({"Processor use of an idle link", "%", ProcessorPercentDuring(3s), 0, 1});
    }
    const Terminal terminal(test::ClosedPort());
    Report({"Processor use of a link without a PC", "%", ProcessorPercentDuring(3s), 0, 1});
}

} // namespace
} // namespace ks::bench
