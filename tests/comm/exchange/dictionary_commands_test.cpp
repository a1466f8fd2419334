#include "base/code_pages.h"
#include "base/messages.h"
#include "base/text.h"
#include "data/db/engine_files.h"
#include "tests/comm/exchange/exchange_fixture.h"
#include "tests/support/database_file.h"

#include <cerrno>

namespace ks::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

class Dictionaries : public Exchange {
protected:
    Dictionaries() {
        SetStorageFault([this](StorageOperation operation) {
            return diskFull && operation == StorageOperation::Write ? ENOSPC : 0;
        });
    }
    ~Dictionaries() override {
        session.Stop();
        SetStorageFault(nullptr);
    }

    std::string QueryFile(const char* sql) {
        return std::string(TrimRightA(QueryDatabaseFile(terminal, sql), "\n"));
    }

    void BeginImport(int count, int flags = 0) {
        ASSERT_EQ(pc.Ask(Wire(14).U8(kCodes).U32(count).U8(flags)),
                  Hex("00 00 00 00 00 00 00 04 00 00"));
    }

    std::string Block(int position, const std::string& record) {
        return pc.Ask(Wire(16).U32(position).U32(1).Raw(record));
    }

    /// One record to a block.
    void SendBlocks(int from, int to) {
        for (int position = from; position < to; ++position)
            ASSERT_EQ(Block(position, CodeRecord(position)), Code(0));
    }

    /// As the configuration's ЗаписьДобавить would.
    Result ConfigurationWrites() {
        if (const Result result = database.SetFieldText(kNotesId, 0, "note"))
            return result;
        return database.WriteRecord(kNotesId, WriteKind::Add);
    }

    std::atomic<bool> diskFull = false;
};

class HardVerify : public Dictionaries, public testing::WithParamInterface<bool> {
protected:
    HardVerify() { communication.hardVerify = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(, HardVerify, testing::Bool());

TEST_F(Dictionaries, AreListedAndDescribed) {
    Connect();
    EXPECT_EQ(pc.Import(kCodes, CodeRecords(3)), 0);
    Wire list = Wire(0).U8(3).TerminalText(WideToAnsi(u"Товары"));
    EXPECT_EQ(pc.Ask(Wire(8)), list.TerminalText("Notes").TerminalText("Codes").Bytes());

    Wire structure = Wire(0).U32(3).U8(2);
    structure.U8(0).U16(8).U8(1).TerminalText("Code").U8(1).U16(2).U8(2).TerminalText("Count");
    structure.TerminalText("Codes").U32(70).U32(71).U32(-1).U32(0);
    EXPECT_EQ(pc.Ask(Wire(9).U8(kCodes)), structure.Bytes());
    EXPECT_THAT(pc.Waits(), ElementsAre(300000));
    const std::string goods = pc.Ask(Wire(9).U8(kGoods));
    EXPECT_THAT(goods, testing::StartsWith(Wire(0).U32(0).U8(8).U8(5).U16(4).U8(0).Bytes()));
    EXPECT_THAT(goods,
                testing::HasSubstr(Wire(2).U16(4).U8(0).TerminalText("U").U8(3).U16(8).Bytes()));
    EXPECT_EQ(pc.Ask(Wire(9).U8(3)), Code(7));
}

TEST_P(HardVerify, ImportOfEveryTypeIsStoredAndExportsBackEqual) {
    std::vector<std::string> records;
    std::string expected;
    for (int index = 1; index <= 450; ++index) {
        const std::string name = WideToAnsi(u"Ёж ") + std::to_string(index);
        Wire numbers = Wire().U8(-index % 128).U16(-index).U32(index * 100'000);
        numbers.Real(-index / 8.0).Real(index * 0.1).Real(40000.5 + index);
        records.push_back(Wire().U32(index * 2).Text(name).Raw(numbers.Bytes()));
        expected += Wire().U32(index * 2).TerminalText(name).Raw(numbers.Bytes());
    }
    Connect();
    EXPECT_EQ(pc.Import(kGoods, records, 2), 0);
    EXPECT_THAT(pc.Waits(), ElementsAre(600000));
    EXPECT_EQ(QueryFile("SELECT COUNT(*) FROM nvkdb7"), "450");
    EXPECT_EQ(QueryFile("SELECT printf('%s %d %d %d %g %g %.1f', hex(F1), F2, F3, F4, F5, F6, F7) "
                        "FROM nvkdb7 WHERE F0 = 8"),
              "A8E62034 -4 -4 400000 -0.5 0.4 40004.5");

    std::string exported;
    EXPECT_EQ(pc.Export(kGoods, 8, exported), 0);
    EXPECT_EQ(exported, expected);
    EXPECT_EQ(CountOf(kGoodsId), 450);
    EXPECT_THAT(events.Of(EXCH_EVENT_DATA_IN),
                Contains(ExchangeEvent{EXCH_EVENT_DATA_IN, 449, 450}));
    platform::PumpMessages();
    EXPECT_THAT(messages, Contains(WM_KS_EXCHANGE_REFRESH));
}

TEST_F(Dictionaries, ExportServesBlocksInAnyOrderWithTheLastSelection) {
    Connect();
    EXPECT_EQ(pc.Ask(Wire(11).U8(kCodes)), Hex("00 00 00 00 00"));
    EXPECT_EQ(CountOf(kCodesId), 0);
    EXPECT_EQ(pc.Ask(Wire(13)), Code(0));

    EXPECT_EQ(pc.Import(kCodes, CodeRecords(600)), 0);
    EXPECT_EQ(pc.Ask(Wire(11).U8(kCodes)), Wire(0).U32(600).Bytes());
    EXPECT_EQ(CountOf(kCodesId), RESULT_DATABASE_LOCKED);
    EXPECT_EQ(pc.Ask(Wire(12).U32(0).U32(-1)), Wire(0).U32(0).U32(600).Bytes());

    EXPECT_EQ(pc.Ask(Wire(20).U8(kNotes).U8(3).U8(1).U8(200).U8(0)), Code(0));
    EXPECT_EQ(pc.Ask(Wire(20).U8(9).U8(0)), Code(7));
    EXPECT_EQ(pc.Ask(Wire(12).U32(599).U32(5)),
              Wire(0).U32(599).U32(1).U16(1).TerminalText("599").Bytes());
    // Nine bytes and 145 records of seven fill the 1024 exactly.
    const std::string full = pc.Ask(Wire(12).U32(100).U32(500));
    EXPECT_EQ(U32At(full, 5), 145u);
    EXPECT_EQ(full.size(), 1024u);
    EXPECT_EQ(pc.Ask(Wire(12).U32(600).U32(1)), Code(9));

    EXPECT_EQ(pc.Ask(Wire(13)), Code(0));
    EXPECT_EQ(pc.Ask(Wire(13)), Code(11));
    EXPECT_EQ(CountOf(kCodesId), 600);
}

TEST_F(Dictionaries, LargeRecordGrowsTheReplyOrIsRefusedButNeverCut) {
    Connect();
    const std::string text(20000, 't');
    ASSERT_EQ(database.SetFieldText(kNotesId, 0, text), RESULT_OK);
    ASSERT_EQ(database.WriteRecord(kNotesId, WriteKind::Add), RESULT_OK);
    std::string exported;
    EXPECT_EQ(pc.Export(kNotes, 1, exported), 0);
    EXPECT_EQ(exported, Wire().TerminalText(text).Bytes());

    EXPECT_EQ(pc.Ask(Wire(20).U8(kNotes).U8(4).U32(0)), Code(0));
    ASSERT_EQ(pc.Ask(Wire(11).U8(kNotes))[0], 0);
    EXPECT_EQ(pc.Ask(Wire(12).U32(0).U32(1)), Code(7));
}

TEST_F(Dictionaries, ImportMergesByKeyOrClearsFirstButOnlyWithAKey) {
    Connect();
    EXPECT_EQ(pc.Import(kCodes, CodeRecords(3)), 0);
    EXPECT_EQ(pc.Import(kCodes, {CodeRecord(2, 50), CodeRecord(3, 7)}), 0);
    EXPECT_EQ(QueryFile("SELECT group_concat(F0 || '=' || F1) FROM nvkdb5"), "0=1,1=1,2=50,3=7");
    EXPECT_EQ(pc.Import(kCodes, {Wire().Text("1234567890").U16(1), Wire().U16(0).U16(2)}, 2, 1), 0);
    EXPECT_EQ(QueryFile("SELECT group_concat(F0 || '=' || F1) FROM nvkdb5"), "12345678=1,=2");

    EXPECT_EQ(pc.Import(kNotes, {Wire().Text("a")}), 0);
    EXPECT_EQ(pc.Import(kNotes, {Wire().Text("a")}, 1, 1), 0);
    EXPECT_EQ(CountOf(kNotesId), 2);
}

TEST_F(Dictionaries, ClearTakesAllRecordsOrThoseOfTheFilter) {
    communication.clearTableTimeout = 3000;
    Connect();
    EXPECT_EQ(pc.Import(kCodes, CodeRecords(3)), 0);
    bool requeried = false;
    (void)database.SetFilter(kCodesId, 0, "1", DictConditionKind::Equal, true, requeried);
    ASSERT_EQ(CountOf(kCodesId), 1);
    EXPECT_EQ(pc.Ask(Wire(10).U8(kCodes).U8(1)), Code(0));
    EXPECT_THAT(pc.Waits(), ElementsAre(3000));
    EXPECT_EQ(QueryFile("SELECT group_concat(F0) FROM nvkdb5"), "0,2");

    ASSERT_EQ(database.LockExclusive(), RESULT_OK);
    EXPECT_EQ(pc.Ask(Wire(10).U8(kCodes).U8(0)), Code(5));
    ASSERT_EQ(database.UnlockExclusive(), RESULT_OK);
    EXPECT_EQ(pc.Ask(Wire(10).U8(kCodes).U8(0)), Code(0));
    EXPECT_EQ(QueryFile("SELECT COUNT(*) FROM nvkdb5"), "0");
}

TEST_P(HardVerify, FailingRecordIsReportedAndWhatWasStoredStays) {
    Connect();
    BeginImport(9, 1);
    SendBlocks(0, 2);
    EXPECT_EQ(pc.Waits().size(), GetParam() ? 1u : 0u);
    EXPECT_EQ(Block(2, CodeRecord(0)), Code(GetParam() ? 7 : 0));
    EXPECT_EQ(Block(3, CodeRecord(3)), Code(GetParam() ? 11 : 7));
    EXPECT_EQ(CountOf(kCodesId), 2);

    // In the last block, and in the one that commits.
    EXPECT_EQ(pc.Import(kCodes, {CodeRecord(1), CodeRecord(1)}, 1, 1), 7);
    BeginImport(200, 1);
    SendBlocks(0, 99);
    EXPECT_EQ(Block(99, CodeRecord(0)), Code(7));
    EXPECT_EQ(CountOf(kCodesId), 99);
    EXPECT_EQ(QueryFile("SELECT COUNT(*) FROM nvkdb5"), "99");
}

TEST_F(Dictionaries, FailedCommitIsNeverAnsweredAsStored) {
    Connect();
    for (const int blocks : {5, 99}) {
        BeginImport(200);
        SendBlocks(0, blocks);
        EXPECT_EQ(pc.Ask(Wire(21)), Code(0));
        diskFull = true;
        EXPECT_EQ(blocks == 99 ? Block(99, CodeRecord(99)) : pc.Ask(Wire(15)), Code(3));
        diskFull = false;
        EXPECT_EQ(CountOf(kCodesId), 0);
    }
}

TEST_F(Dictionaries, ImportOnAFailingCardIsStoredWholeOrReported) {
    Connect();
    ASSERT_EQ(pc.Import(kCodes, {CodeRecord(1000), CodeRecord(1001)}), 0);
    int failing = 0;
    for (;; ++failing) {
        SCOPED_TRACE(failing);
        std::atomic<int> seen = 0;
        SetStorageFault([&](StorageOperation) { return seen++ == failing ? EIO : 0; });
        std::vector<std::string> records;
        for (int code = 0; code < 300; ++code)
            records.push_back(CodeRecord(code, failing));
        const int reply = pc.Import(kCodes, records, 20);
        SetStorageFault(nullptr);

        // As a restart would find the file.
        const std::string found = QueryFile(
            ("PRAGMA integrity_check; SELECT COUNT(*) FROM nvkdb5 WHERE F0 IN ('1000', '1001');"
             "SELECT COUNT(*) FROM nvkdb5 WHERE F1 = " +
             std::to_string(failing))
                .c_str());
        if (reply == 0) {
            EXPECT_EQ(found, "ok\n2\n300");
        } else {
            EXPECT_THAT(found, testing::StartsWith("ok\n2\n"));
            EXPECT_NE(reply, -1) << "the line is lost";
        }
        if (seen <= failing || HasFailure())
            break;
    }
    EXPECT_GT(failing, 10);
}

TEST_F(Dictionaries, LockIsHeldExactlyWhileAnOperationIsOpen) {
    Connect();
    EXPECT_EQ(pc.Import(kCodes, {}), 7);
    EXPECT_EQ(CountOf(kCodesId), 0);
    EXPECT_EQ(ConfigurationWrites(), RESULT_OK);

    BeginImport(5);
    SendBlocks(0, 1);
    for (const Wire& stray : {Wire(12).U32(0).U32(1), Wire(4).U32(0).U32(0)}) {
        EXPECT_EQ(pc.Ask(stray), Code(11));
        EXPECT_EQ(CountOf(kCodesId), RESULT_DATABASE_LOCKED);
    }
    EXPECT_EQ(pc.Upload("x", "file"), 0);
    EXPECT_EQ(CountOf(kCodesId), 1);
    EXPECT_FALSE(database.IsInTransaction());

    diskFull = true;
    EXPECT_EQ(pc.Import(kCodes, CodeRecords(1), 1, 1), 3);
    diskFull = false;
    EXPECT_EQ(CountOf(kCodesId), 1);
    EXPECT_EQ(ConfigurationWrites(), RESULT_OK);

    BeginImport(5);
    EXPECT_EQ(Block(0, CodeRecord(8)), Code(0));
    session.Stop();
    EXPECT_EQ(CountOf(kCodesId), 2);
    EXPECT_EQ(QueryFile("SELECT COUNT(*) FROM nvkdb5"), "2");
}

TEST_F(Dictionaries, AfterACutLineThePcGoesOnOrStartsAnew) {
    Connect();
    BeginImport(200);
    SendBlocks(0, 90);
    CutLine();
    EXPECT_EQ(Block(100, CodeRecord(100)), Hex("0A 5A 00 00 00"));
    SendBlocks(90, 120);
    EXPECT_EQ(QueryFile("SELECT COUNT(*) FROM nvkdb5"), "100");

    CutLine();
    EXPECT_EQ(pc.Ask(Wire(11).U8(kCodes)), Wire(0).U32(120).Bytes());
    pc.Post(Wire(12).U32(0).U32(50));
    CutLine();
    EXPECT_EQ(pc.Import(kCodes, CodeRecords(200)), 0);
    EXPECT_EQ(CountOf(kCodesId), 200);
    EXPECT_EQ(QueryFile("PRAGMA integrity_check"), "ok");
}

} // namespace
} // namespace ks::test
