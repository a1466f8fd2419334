// An import too big for the engine's cache, in one transaction, while another program takes its
// database file or journal, and the importing program is then killed.

#include "data/db/engine.h"
#include "data/db/engine_files.h"
#include "platform/terminal.h"
#include "tests/data/db/database_fixture.h"
#include "tests/data/db/file_faults.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace ks::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBatches = 60;
/// Rows of its own, and a change to a tenth of the rows that were there before, so that it writes
/// early both pages of its own and pages that the journal must put back.
std::array<std::string, 2> Batch(int batch) {
    return {"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20) "
            "INSERT INTO t SELECT 0, randomblob(900) FROM n",
            "UPDATE t SET k = k + 1 WHERE rowid <= 300 AND rowid % 10 = " +
                std::to_string(batch % 10)};
}
constexpr std::string_view kBefore = "ok\n300|0\n";
constexpr std::string_view kAfter = "ok\n1500|1800\n";

/// What the importing program tells the test, one byte each.
enum Report : char {
    kPaused = 'P',
    kIdle = 'I',
    kBatchDone = 'o',
    kCommitted = 'C',
    kFailed = 'F'
};

struct ImportFault {
    enum class Moment {
        InTheImport, ///< While the importer is stopped inside a storage operation of the import.
        BeforeIt,    ///< While it waits between its first transaction and the import.
        /// While it is stopped in a write that was let through, before the write reaches the
        /// file: the one write that can still land after the fault, and only that one.
        InAWrite,
    };
    enum class Kill {
        AtRandom,        ///< After a random number of later batches, or at the end.
        OnceItIsRefused, ///< When the import has been refused; the fault may be undone then.
    };
    const char* name;
    Moment moment;
    Kill kill;
    bool card;
    std::function<void(const fs::path& file)> make;
    std::function<void(const fs::path& file)> undo = [](const fs::path&) {};
};

void RenameOverWithItsOwnBytes(const fs::path& file) {
    RenameOver(file, ReadHostFile(file));
}

const ImportFault kImportFaults[] = {
    {"CutToNothing", ImportFault::Moment::InTheImport, ImportFault::Kill::AtRandom, false,
     [](const fs::path& file) { WriteHostFile(file, ""); }},
    {"CutToNothingInAWrite", ImportFault::Moment::InAWrite, ImportFault::Kill::AtRandom, false,
     [](const fs::path& file) { WriteHostFile(file, ""); }},
    {"FolderRenamedAwayAndBack", ImportFault::Moment::InTheImport,
     ImportFault::Kill::OnceItIsRefused, false,
     [](const fs::path& file) { fs::rename(file.parent_path(), file.parent_path() += "-away"); },
     [](const fs::path& file) {
         fs::path away = file.parent_path();
         fs::rename(away += "-away", file.parent_path());
     }},
    {"HardLinkedElsewhereAndUnlinked", ImportFault::Moment::InTheImport,
     ImportFault::Kill::AtRandom, false,
     [](const fs::path& file) {
         fs::create_hard_link(file, file.parent_path().parent_path() / "linked");
         fs::remove(file);
     }},
    {"JournalDeletedWhileIdle", ImportFault::Moment::BeforeIt, ImportFault::Kill::AtRandom, false,
     [](const fs::path& file) { ASSERT_TRUE(fs::remove(file.string() + "-journal")); }},
    {"CardBackWithTheSameBytes", ImportFault::Moment::InTheImport, ImportFault::Kill::AtRandom,
     true,
     [](const fs::path& file) {
         RenameOverWithItsOwnBytes(file);
         RenameOverWithItsOwnBytes(file.string() + "-journal");
     }},
};

void PrintTo(const ImportFault& fault, std::ostream* out) {
    *out << fault.name;
}

/// The pages of a file that are not all zeros.
int PagesIn(const std::string& bytes) {
    constexpr size_t kPage = 1024;
    int pages = 0;
    for (size_t start = 0; start < bytes.size(); start += kPage) {
        const std::string_view page = std::string_view(bytes).substr(start, kPage);
        pages += page.find_first_not_of('\0') != std::string_view::npos ? 1 : 0;
    }
    return pages;
}

class BigImport : public Database, public testing::WithParamInterface<ImportFault> {
protected:
    ~BigImport() override {
        if (importer > 0) {
            kill(importer, SIGKILL);
            waitpid(importer, nullptr, 0);
        }
    }

    /// The importing program: one committed row, then the import. It stops at the storage
    /// operation `pauseAt` of the import until the test lets it go on.
    [[noreturn]] void Import(int pauseAt) {
        SetStorageRecovery(GetParam().card);
        CEngine engine({[](const QString&) {}, [](int) {}});
        const bool ready =
            engine.Open(file.string()) == SQLITE_OK &&
            engine.Execute("PRAGMA cache_size = 20") == SQLITE_OK &&
            engine.Execute("PRAGMA cache_spill = 20") == SQLITE_OK &&
            engine.Execute("CREATE TABLE t(k INT, b BLOB)") == SQLITE_OK &&
            engine.Execute("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                           "FROM n WHERE x < 300) "
                           "INSERT INTO t SELECT 0, zeroblob(900) FROM n") == SQLITE_OK;
        if (ready && GetParam().moment == ImportFault::Moment::BeforeIt) {
            Tell(kIdle);
            Await();
        }
        SetStorageFault([this, pauseAt, seen = 0](StorageOperation operation) mutable {
            const StorageOperation stopIn = GetParam().moment == ImportFault::Moment::InAWrite
                                                ? StorageOperation::Write
                                                : StorageOperation::Read;
            if (operation == stopIn && ++seen == pauseAt) {
                Tell(kPaused);
                Await();
            }
            return 0;
        });
        bool stored = ready && engine.Begin() == SQLITE_OK;
        for (int batch = 0; stored && batch < kBatches; ++batch) {
            for (const std::string& statement : Batch(batch))
                stored = stored && engine.Execute(statement) == SQLITE_OK;
            if (stored)
                Tell(kBatchDone);
        }
        Tell(stored && engine.Commit() == SQLITE_OK ? kCommitted : kFailed);
        for (;;)
            pause();
    }

    void Tell(Report report) const { (void)!write(reports[1], &report, 1); }
    void Await() const {
        char go = 0;
        (void)!read(orders[0], &go, 1);
    }

    /// The next report; none when the importer is silent for a minute, which is a failure.
    [[nodiscard]] std::optional<Report> Next() {
        pollfd wanted{reports[0], POLLIN, 0};
        char report = 0;
        if (poll(&wanted, 1, 60'000) != 1 || read(reports[0], &report, 1) != 1)
            return std::nullopt;
        batchesDone += report == kBatchDone ? 1 : 0;
        return static_cast<Report>(report);
    }

    /// Waits for the importer to report `wanted`, or for one of `ends`.
    std::optional<Report> WaitFor(Report wanted) {
        for (std::optional<Report> report; (report = Next());) {
            if (*report == wanted || *report == kCommitted || *report == kFailed)
                return report;
        }
        return std::nullopt;
    }

    void Start(int pauseAt) {
        batchesDone = 0;
        ASSERT_EQ(pipe(reports.data()), 0);
        ASSERT_EQ(pipe(orders.data()), 0);
        importer = fork();
        ASSERT_GE(importer, 0);
        if (importer == 0)
            Import(pauseAt);
    }

    /// Kills the importer and answers how its import ended: it may have gone on past `end`, the
    /// last report that the test took, before the signal reached it.
    std::optional<Report> Kill(std::optional<Report> end) {
        kill(importer, SIGKILL);
        waitpid(importer, nullptr, 0);
        importer = 0;
        for (const int unused : {reports[1], orders[0], orders[1]})
            close(unused);
        while (const std::optional<Report> report = Next()) {
            if (*report == kCommitted || *report == kFailed)
                end = report;
        }
        close(reports[0]);
        return end;
    }

    const fs::path file = platform::ToHostPath(kFile);
    pid_t importer = 0;
    /// Reported by this importer so far.
    int batchesDone = 0;
    std::array<int, 2> reports{};
    std::array<int, 2> orders{};
};

TEST_P(BigImport, KilledAtARandomPointLeavesEveryFileWholeAndNoRowItDidNotCommit) {
    const ImportFault& fault = GetParam();
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 4 && !HasFailure(); ++round) {
        const int pauseAt = std::uniform_int_distribution(20, 1000)(random);
        const int laterBatches = std::uniform_int_distribution(5, kBatches - 5)(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ": stopped at operation " << pauseAt
                                        << ", killed " << laterBatches << " batches later");
        fs::remove_all(file.parent_path());
        fs::remove(file.parent_path().parent_path() / "linked");
        fs::create_directories(file.parent_path());

        Start(pauseAt);
        const Report moment = fault.moment == ImportFault::Moment::BeforeIt ? kIdle : kPaused;
        ASSERT_EQ(WaitFor(moment), moment) << "the import ended before the fault";
        fault.make(file);
        const std::optional<std::string> linked =
            fs::exists(file.parent_path().parent_path() / "linked")
                ? std::optional(ReadHostFile(file.parent_path().parent_path() / "linked"))
                : std::nullopt;
        ASSERT_EQ(write(orders[1], "g", 1), 1);
        std::optional<Report> end;
        if (fault.kill == ImportFault::Kill::OnceItIsRefused) {
            end = WaitFor(kFailed);
            EXPECT_EQ(end, kFailed);
            fault.undo(file);
        } else {
            for (int batch = 0; batch <= laterBatches && (!end || *end == kBatchDone); ++batch)
                end = WaitFor(kBatchDone);
        }
        end = Kill(end);
        // Killed in its commit, the import may be stored or not, but whole either way.
        const bool inItsCommit = batchesDone == kBatches && end != kCommitted && end != kFailed;

        // Nothing more went into the file that was taken away.
        if (linked) {
            EXPECT_TRUE(ReadHostFile(file.parent_path().parent_path() / "linked") == *linked);
        }
        if (fault.moment == ImportFault::Moment::InAWrite) {
            // The write that was on its way is a page in a file that is no database now; none
            // follows it.
            EXPECT_LE(PagesIn(fs::exists(file) ? ReadHostFile(file) : ""), 1);
        } else if (fs::exists(file) && fs::file_size(file) > 0) {
            const std::string found = Sql("PRAGMA integrity_check; SELECT count(*), sum(k) FROM t");
            if (inItsCommit) {
                EXPECT_TRUE(found == kBefore || found == kAfter) << found;
            } else {
                EXPECT_EQ(found, end == kCommitted ? kAfter : kBefore);
            }
        } else {
            EXPECT_EQ(end, kFailed) << "a committed import is gone";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, BigImport, testing::ValuesIn(kImportFaults),
                         [](const auto& fault) { return std::string(fault.param.name); });

} // namespace
} // namespace ks::test
