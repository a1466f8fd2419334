#include "tests/data/db/database_fixture.h"

#include <atomic>
#include <future>
#include <thread>

namespace ks::test {
namespace {

using Locking = Database;

TEST_F(Locking, TableIsReadDuringAnotherThreadsImport) {
    constexpr int kImported = 500;
    ASSERT_EQ(Open(), RESULT_OK);
    Add({u"first"});
    EXPECT_EQ(db->SetSortOrder(kGoods, SORT_BY_KEY), RESULT_OK);
    std::promise<void> locked;
    std::atomic<int> reads = 0;
    std::atomic<bool> imported = false;
    std::jthread worker([&] {
        EXPECT_EQ(db->LockExclusive(), RESULT_OK);
        EXPECT_EQ(db->LockExclusive(), RESULT_OK);
        locked.set_value();
        db->BeginTransaction();
        const std::string zeros(8, '\0');
        for (int number = 0; number < kImported; ++number) {
            while (reads < number / 10)
                std::this_thread::yield();
            const std::string code = "x" + std::to_string(number);
            EXPECT_EQ(db->ImportRecordAt(0, {{code, zeros, zeros}}, true), RESULT_OK);
        }
        EXPECT_EQ(db->CommitTransaction(), RESULT_OK);
        imported = true;
    });
    locked.get_future().wait();
    for (; !imported; ++reads) {
        EXPECT_EQ(db->MoveFirst(kGoods), RESULT_DATABASE_LOCKED);
        QStringList texts;
        EXPECT_EQ(db->ReadRowColumns(kGoods, 0, {{CTypedValue{0, {}}}}, texts), RESULT_OK);
        EXPECT_EQ(texts, QStringList{u"first"_s});
        std::this_thread::yield();
    }
    worker.join();

    EXPECT_EQ(db->GetRecordCount(kGoods), RESULT_DATABASE_LOCKED);
    EXPECT_EQ(db->GetRecordCountAt(0), kImported + 1);
    EXPECT_EQ(db->LockExclusive(), RESULT_DATABASE_LOCKED);
    EXPECT_EQ(db->UnlockExclusive(), RESULT_DATABASE_LOCKED);
    db->ForceUnlockExclusive();
    EXPECT_EQ(db->UnlockExclusive(), RESULT_OK);
    EXPECT_EQ(Rows().size(), kImported + 1);
}

TEST_F(Locking, CallThatMeetsARunningOneIsRefusedAtOnce) {
    ASSERT_EQ(Open(), RESULT_OK);
    Add({u"a"});
    const auto meanwhile = [&](std::span<const std::string>) {
        std::jthread([&] {
            EXPECT_EQ(db->Clear(kGoods), RESULT_DATABASE_LOCKED);
            EXPECT_EQ(db->LockExclusive(), RESULT_DATABASE_LOCKED);
            db->BeginTransaction();
        }).join();
        return ScanStep::Taken;
    };
    CScanMark mark;
    EXPECT_EQ(db->ScanRecords(kGoods, {}, mark, meanwhile), RESULT_OK);
    EXPECT_FALSE(db->IsInTransaction());
    EXPECT_EQ(Rows().size(), 1);
}

} // namespace
} // namespace ks::test
