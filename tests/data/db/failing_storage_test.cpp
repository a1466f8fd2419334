#include "tests/data/db/failing_storage.h"
#include "tests/support/test_clock.h"

#include <sqlite3.h>

#include <cerrno>
#include <functional>

namespace ks::test {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

TEST_P(FailingStorage, StartKeepsTheUnchangedDictionary) {
    const std::vector<CDictTableDesc> tables = {Table(1, {Field(Text, 1)}), Goods()};
    FailEachOperation([&] { return Open(tables); },
                      [&](Result result) {
                          EXPECT_THAT(result, AnyOf(RESULT_OK, RESULT_NO_FREE_SPACE,
                                                    RESULT_CANNOT_OPEN_DATABASE,
                                                    RESULT_DATABASE_FILE_ERROR));
                          ASSERT_EQ(Open(tables), RESULT_OK);
                          EXPECT_EQ(Rows(), kEarlier);
                      });
}

TEST_P(FailingStorage, WriteIsStoredOrReported) {
    FailEachOperation([&] { return Write(u"c;3;3"); },
                      [&](Result result) { ExpectAdded(result, 1); });
    EXPECT_THAT(messages,
                testing::Contains(u"SaveRecord: Ошибка при выполнении SQL запроса: 10"_s));
}

TEST_P(FailingStorage, TransactionIsStoredWholeOrReported) {
    constexpr int kRecords = 150;
    FailEachOperation(
        [&] {
            db->BeginTransaction();
            Result written = RESULT_OK;
            for (int number = 0; number < kRecords && written == RESULT_OK; ++number)
                written = Write(u"4600000000-"_s + QString::number(number), WriteKind::AddOrEdit);
            const Result committed = db->CommitTransaction();
            EXPECT_FALSE(db->IsInTransaction());
            return written != RESULT_OK ? written : committed;
        },
        [&](Result result) { ExpectAdded(result, kRecords); });
}

using LostTransaction = Database;

TEST_F(LostTransaction, IsReportedByTheCommit) {
    ASSERT_EQ(Open({Table(kGoods, {Field(Text, 30'000)})}), RESULT_OK);
    db->BeginTransaction();
    Add({u"a"});
    EXPECT_EQ(Position(), 0);
    SetStorageFault([](StorageOperation operation) {
        return operation == StorageOperation::Write ? ENOSPC : 0;
    });
    // Nothing is written before the engine's cache overflows.
    while (Write(QString(30'000, u'x')) == RESULT_OK) {
    }
    SetStorageFault({});
    EXPECT_FALSE(db->IsInTransaction());
    EXPECT_EQ(db->CommitTransaction(), RESULT_NO_FREE_SPACE);
    EXPECT_THAT(Rows(), ElementsAre());
    EXPECT_EQ(db->CommitTransaction(), RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(, FailingStorage, testing::Bool(),
                         [](const auto& run) { return run.param ? "ForGood" : "Once"; });

class RemovedCard : public Database {
protected:
    void SetUp() override {
        ASSERT_EQ(Open(), RESULT_OK);
        Add({u"a;1;1"});
        CDictDatabase::SetRecoveryMode(true);
    }

    /// The card goes away in the middle of the next write, with its journal half written.
    void PullFor(Milliseconds away, int error = ENODEV) {
        SetStorageFault([=, this, writes = 0](StorageOperation operation) mutable {
            writes += operation == StorageOperation::Write;
            attempts += operation == StorageOperation::Open;
            return writes > 3 && clock.Slept() < away ? error : 0;
        });
    }

    TestClock clock;
    int attempts = 0;
};

TEST_F(RemovedCard, WriteWaitsForItsReturn) {
    PullFor(5s);
    EXPECT_EQ(Write(u"b;2;2"), RESULT_OK);
    EXPECT_EQ(clock.Slept(), 5s);
    EXPECT_EQ(Sql("PRAGMA integrity_check; SELECT F0 FROM nvkdb3"), "ok\na\nb\n");
}

TEST_F(RemovedCard, WriteGivesUpAfterTwentySeconds) {
    PullFor(platform::kForever);
    EXPECT_EQ(Write(u"b;2;2"), RESULT_NO_FREE_SPACE);
    EXPECT_EQ(attempts, 80);
    EXPECT_EQ(clock.Slept(), 79 * 250ms);

    SetStorageFault({});
    ASSERT_EQ(Open(), RESULT_OK);
    EXPECT_THAT(Rows(), ElementsAre(u"a;1;1.00"_s));
}

TEST_F(RemovedCard, NothingIsAwaitedForAnotherErrorOrWithTheSwitchOff) {
    for (const auto& [recovery, error] : {std::pair(true, ENOSPC), {false, ENODEV}}) {
        CDictDatabase::SetRecoveryMode(recovery);
        PullFor(5s, error);
        EXPECT_EQ(Write(u"b;2;2"), RESULT_NO_FREE_SPACE);
    }
    EXPECT_EQ(clock.Slept(), 0s);
}

TEST_F(RemovedCard, SyncIsRepeatedButNotForEver) {
    for (const auto& [failures, result] :
         {std::pair(3, RESULT_OK), {4, RESULT_FATAL_DATABASE_ERROR}}) {
        SetStorageFault([left = failures](StorageOperation operation) mutable {
            return operation == StorageOperation::Sync && left-- > 0 ? EIO : 0;
        });
        EXPECT_EQ(Write(QString::number(failures)), result);
    }
}

TEST_F(RemovedCard, HostsOwnErrorStartsTheRecovery) {
    sqlite3_vfs* host = sqlite3_vfs_find("unix-none");
    ssize_t (*const gone)(int, const void*, size_t, int64_t) = [](int, const void*, size_t,
                                                                  int64_t) {
        errno = ENOMEDIUM;
        return ssize_t{-1};
    };
    for (const char* call : {"pwrite", "pwrite64"})
        host->xSetSystemCall(host, call, reinterpret_cast<sqlite3_syscall_ptr>(gone));
    SetStorageFault([&](StorageOperation operation) {
        if (operation == StorageOperation::Open && ++attempts == 1)
            host->xSetSystemCall(host, nullptr, nullptr);
        return 0;
    });
    EXPECT_EQ(Write(u"b;2;2"), RESULT_OK);
    EXPECT_EQ(attempts, 1);
    host->xSetSystemCall(host, nullptr, nullptr);
}

} // namespace
} // namespace ks::test
