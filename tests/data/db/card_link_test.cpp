// A storage card that is a link in the terminal folder, pointed elsewhere while the database is
// open.

#include "tests/data/db/database_fixture.h"
#include "tests/support/test_clock.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace ks::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

struct LinkChange {
    const char* name;
    /// What the other folder holds: the same bytes, or a copy from before the last record.
    bool sameBytes;
    /// Whether the link is made anew rather than renamed over.
    bool madeAgain;
};

constexpr LinkChange kLinkChanges[] = {
    {"RenamedOverToTheSameBytes", true, false},
    {"RenamedOverToAnEarlierCopy", false, false},
    {"MadeAgainToTheSameBytes", true, true},
    {"MadeAgainToAnEarlierCopy", false, true},
};

void PrintTo(const LinkChange& change, std::ostream* out) {
    *out << change.name;
}

class CardLink : public Database, public testing::WithParamInterface<LinkChange> {
protected:
    void SetUp() override {
        fs::rename(card, folder.Host("files/cardA"));
        fs::create_directory_symlink("cardA", card);
        ASSERT_EQ(Open(), RESULT_OK);
        Add({u"a;1;1"});
        earlier = ReadHostFile(folder.Host("files/cardA/data.ksdb"));
        Add({u"b;2;2"});
    }

    /// The link now leads to another folder, which holds the database and its journal.
    void Repoint() {
        const fs::path other = folder.Host("files/cardB");
        fs::copy(folder.Host("files/cardA"), other);
        if (!GetParam().sameBytes)
            WriteHostFile(other / "data.ksdb", earlier);
        first = ReadHostFile(folder.Host("files/cardA/data.ksdb"));
        second = ReadHostFile(other / "data.ksdb");
        if (GetParam().madeAgain) {
            fs::remove(card);
            fs::create_directory_symlink("cardB", card);
        } else {
            fs::create_directory_symlink("cardB", folder.Host("files/link"));
            fs::rename(folder.Host("files/link"), card);
        }
    }

    const fs::path card = folder.Host("files/KSDB");
    std::string earlier;
    std::string first;
    std::string second;
    TestClock clock;
};

TEST_P(CardLink, PointedElsewhereIsAReplacedFile) {
    Repoint();
    EXPECT_EQ(Write(u"c;3;3"), RESULT_FATAL_DATABASE_ERROR);
    EXPECT_EQ(Write(u"d;4;4"), RESULT_FATAL_DATABASE_ERROR);
    EXPECT_TRUE(ReadHostFile(folder.Host("files/cardA/data.ksdb")) == first);
    EXPECT_TRUE(ReadHostFile(folder.Host("files/cardB/data.ksdb")) == second);

    db.reset();
    ASSERT_EQ(Open(), RESULT_OK);
    if (GetParam().sameBytes) {
        EXPECT_THAT(Rows(), ElementsAre(u"a;1;1.00"_s, u"b;2;2.00"_s));
    } else {
        EXPECT_THAT(Rows(), ElementsAre(u"a;1;1.00"_s));
    }
}

/// The card road: a card with the same bytes is written on where the link leads now.
TEST_P(CardLink, PointedElsewhereOnTheCardRoadIsReopenedThereWhenItHoldsTheSameBytes) {
    CDictDatabase::SetRecoveryMode(true);
    Repoint();
    // The other card's own transaction, which its journal must still roll back at its next start.
    const fs::path otherJournal = folder.Host("files/cardB/data.ksdb-journal");
    std::string journal = ReadHostFile(otherJournal);
    ASSERT_GE(journal.size(), 8U);
    journal.replace(0, 8, "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7");
    WriteHostFile(otherJournal, journal);
    const Result expected = GetParam().sameBytes ? RESULT_OK : RESULT_FATAL_DATABASE_ERROR;
    EXPECT_EQ(Write(u"c;3;3"), expected);
    EXPECT_EQ(Write(u"d;4;4"), expected);
    EXPECT_EQ(clock.Slept(), 0s);
    EXPECT_TRUE(ReadHostFile(folder.Host("files/cardA/data.ksdb")) == first);
    if (GetParam().sameBytes) {
        EXPECT_EQ(Sql("PRAGMA integrity_check; SELECT F0 FROM nvkdb3"), "ok\na\nb\nc\nd\n");
    } else {
        EXPECT_TRUE(ReadHostFile(folder.Host("files/cardB/data.ksdb")) == second);
        EXPECT_TRUE(ReadHostFile(otherJournal) == journal) << "the other card's journal changed";
    }
}

INSTANTIATE_TEST_SUITE_P(, CardLink, testing::ValuesIn(kLinkChanges),
                         [](const auto& change) { return std::string(change.param.name); });

} // namespace
} // namespace ks::test
