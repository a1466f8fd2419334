#include "data/db/engine.h"
#include "platform/terminal.h"
#include "tests/data/db/database_fixture.h"
#include "tests/data/db/file_faults.h"
#include "tests/support/test_clock.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ks::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// The database file as the host sees it, beside a second name for the file that is open.
class FileUnderTheProgram : public Database {
protected:
    void SetUp() override {
        ASSERT_EQ(Open(), RESULT_OK);
        Add({u"a;1;1"});
        earlier = folder.Read(kFile);
        Add({u"b;2;2"});
        std::filesystem::create_hard_link(file, folder.Host("open"));
    }

    [[nodiscard]] std::string OpenFile() const { return ReadHostFile(folder.Host("open")); }

    const std::filesystem::path file = platform::ToHostPath(kFile);
    std::string earlier;
};

class ReplacedFile : public FileUnderTheProgram, public testing::WithParamInterface<FileFault> {};

TEST_P(ReplacedFile, FailsEveryLaterWriteAndWritesNothingMoreToTheFileThatWasOpen) {
    GetParam().make(file, earlier);
    const std::string open = OpenFile();
    const std::string atPath = folder.Read(kFile);

    EXPECT_EQ(Write(u"c;3;3"), RESULT_FATAL_DATABASE_ERROR);
    db->BeginTransaction();
    EXPECT_EQ(Write(u"d;4;4"), RESULT_OK);
    EXPECT_EQ(db->CommitTransaction(), RESULT_FATAL_DATABASE_ERROR);
    EXPECT_EQ(Write(u"e;5;5"), RESULT_FATAL_DATABASE_ERROR);
    EXPECT_THAT(messages, SizeIs(2));
    EXPECT_THAT(messages, Each(u"SaveRecord: Ошибка при выполнении SQL запроса: 10"_s));
    // What the program had is still shown.
    EXPECT_THAT(Rows(), ElementsAre(u"a;1;1.00"_s, u"b;2;2.00"_s));
    EXPECT_TRUE(OpenFile() == open);
    EXPECT_TRUE(folder.Read(kFile) == atPath);

    db.reset();
    switch (GetParam().leaves) {
    case FileFault::Leaves::NewFile:
        ASSERT_EQ(Open(), RESULT_OK);
        EXPECT_THAT(Rows(), IsEmpty());
        break;
    case FileFault::Leaves::EarlierCopy:
        // The journal of the refused writes is not rolled back into another file.
        ASSERT_EQ(Open(), RESULT_OK);
        EXPECT_THAT(Rows(), ElementsAre(u"a;1;1.00"_s));
        EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok\n");
        break;
    case FileFault::Leaves::DamagedFile: EXPECT_EQ(Open(), RESULT_DATABASE_FILE_ERROR); break;
    }
}

INSTANTIATE_TEST_SUITE_P(, ReplacedFile, testing::ValuesIn(kFileFaults), NameOf);

/// A transaction that outgrows the engine's cache writes pages to the file before its commit, and
/// some of them need no journal.
class SpilledTransaction : public Database, public testing::WithParamInterface<FileFault> {
protected:
    static constexpr std::string_view kManyRows =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300) "
        "INSERT INTO t SELECT randomblob(900) FROM n";

    [[nodiscard]] std::optional<std::string> AtPath() const {
        return std::filesystem::exists(file) ? std::optional(folder.Read(kFile)) : std::nullopt;
    }

    const std::filesystem::path file = platform::ToHostPath(kFile);
};

TEST_P(SpilledTransaction, IsRefusedOnceTheFileIsNoLongerOursAndLeavesNoJournalToPlayBack) {
    std::string earlier;
    std::optional<std::string> left;
    {
        CEngine engine({[](const QString&) {}, [](int) {}});
        ASSERT_EQ(engine.Open(file.string()), SQLITE_OK);
        // A cache of a few pages spills at once.
        ASSERT_EQ(engine.Execute("PRAGMA cache_size = 20"), SQLITE_OK);
        ASSERT_EQ(engine.Execute("PRAGMA cache_spill = 20"), SQLITE_OK);
        ASSERT_EQ(engine.Execute("CREATE TABLE t(b BLOB)"), SQLITE_OK);
        ASSERT_EQ(engine.Execute("INSERT INTO t VALUES (zeroblob(900))"), SQLITE_OK);
        earlier = folder.Read(kFile);
        ASSERT_EQ(engine.Begin(), SQLITE_OK);
        ASSERT_EQ(engine.Execute(kManyRows), SQLITE_OK);
        ASSERT_GT(std::filesystem::file_size(file), earlier.size() * 10) << "nothing spilled";

        GetParam().make(file, earlier);
        left = AtPath();
        const bool stored = engine.Execute(kManyRows) == SQLITE_OK && engine.Commit() == SQLITE_OK;
        EXPECT_FALSE(stored);
        EXPECT_NE(engine.Execute("INSERT INTO t VALUES (1)"), SQLITE_OK);
        EXPECT_TRUE(AtPath() == left);
    }
    EXPECT_TRUE(AtPath() == left);
    const std::filesystem::path journalFile = file.string() + "-journal";
    const std::string journal =
        std::filesystem::exists(journalFile) ? ReadHostFile(journalFile) : std::string();
    EXPECT_FALSE(journal.starts_with("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7")) << "a hot journal";
    if (GetParam().leaves == FileFault::Leaves::EarlierCopy) {
        EXPECT_EQ(Sql("PRAGMA integrity_check; SELECT count(*) FROM t"), "ok\n1\n");
    }
}

INSTANTIATE_TEST_SUITE_P(, SpilledTransaction, testing::ValuesIn(kFileFaults), NameOf);

/// With the switch of a storage card on.
class CardFile : public FileUnderTheProgram {
protected:
    void SetUp() override {
        FileUnderTheProgram::SetUp();
        CDictDatabase::SetRecoveryMode(true);
    }

    /// A card that was taken out and put back: the same bytes in another file at the same path.
    void PutBack() const { RenameOver(file, folder.Read(kFile)); }

    TestClock clock;
};

TEST_F(CardFile, ThatCameBackBetweenWritesIsWrittenOn) {
    PutBack();
    EXPECT_EQ(Write(u"c;3;3"), RESULT_OK);
    EXPECT_EQ(clock.Slept(), 0s);
    EXPECT_EQ(Sql("PRAGMA integrity_check; SELECT F0 FROM nvkdb3"), "ok\na\nb\nc\n");
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(CardFile, ThatCameBackWhileTheJournalWasWrittenIsWrittenOn) {
    SetStorageFault([this, writes = 0](StorageOperation operation) mutable {
        if (operation != StorageOperation::Write || ++writes != 3)
            return 0;
        PutBack();
        return ENODEV;
    });
    EXPECT_EQ(Write(u"c;3;3"), RESULT_OK);
    EXPECT_EQ(Sql("PRAGMA integrity_check; SELECT F0 FROM nvkdb3"), "ok\na\nb\nc\n");
}

TEST_F(CardFile, ThatHoldsAnotherDatabaseNowIsNotWritten) {
    RenameOver(file, earlier);
    EXPECT_EQ(Write(u"c;3;3"), RESULT_FATAL_DATABASE_ERROR);
    EXPECT_EQ(Write(u"d;4;4"), RESULT_FATAL_DATABASE_ERROR);
    EXPECT_TRUE(folder.Read(kFile) == earlier);
}

TEST_F(CardFile, ThatStaysAwayIsAwaitedOnce) {
    std::filesystem::remove(file);
    EXPECT_EQ(Write(u"c;3;3"), RESULT_FATAL_DATABASE_ERROR);
    EXPECT_EQ(clock.Slept(), 79 * 250ms);
    EXPECT_EQ(Write(u"d;4;4"), RESULT_FATAL_DATABASE_ERROR);
    EXPECT_EQ(clock.Slept(), 79 * 250ms);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace ks::test
