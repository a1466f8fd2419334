#include "base/code_pages.h"
#include "base/paths.h"
#include "tests/comm/exchange/exchange_fixture.h"

namespace ks::test {
namespace {

using testing::ElementsAre;

class Upload : public Exchange {
protected:
    Upload() { terminal.Write(u"\\KS\\Config", "old"); }
    ~Upload() override { platform::SetFileFault(nullptr); }

    void ExpectOnlyConfig(std::string_view bytes) {
        EXPECT_THAT(ListFolderFiles(u"\\KS\\*"), ElementsAre(u"Config"_s));
        EXPECT_EQ(terminal.Read(u"\\KS\\Config"), bytes);
    }
};

TEST_F(Upload, ConfigurationIsReplacedByItsLastBlockEvenWhenReadOnly) {
    ASSERT_EQ(platform::SetReadOnly(u"\\KS\\Config", true), ERROR_SUCCESS);
    ConnectWithoutDatabase();
    EXPECT_EQ(pc.Ask(Wire(3).U8(1).U32(10)), Hex("00 00 04 00 00"));
    EXPECT_EQ(pc.Ask(Wire(4).U32(0).U32(4).Raw("0123")), Code(0));
    EXPECT_EQ(terminal.Read(u"\\KS\\Config"), "old");
    EXPECT_EQ(pc.Ask(Wire(4).U32(4).U32(6).Raw("456789")), Code(0));
    ExpectOnlyConfig("0123456789");
    EXPECT_THAT(events.Of(EXCH_EVENT_CONFIG_LOADED),
                ElementsAre(ExchangeEvent{EXCH_EVENT_CONFIG_LOADED, 0, 10},
                            ExchangeEvent{EXCH_EVENT_CONFIG_LOADED, 4, 10},
                            ExchangeEvent{EXCH_EVENT_CONFIG_LOADED, 0xFFFFFFFF, 0xFFFFFFFF}));
    EXPECT_EQ(pc.Ask(Wire(4).U32(0).U32(1).Raw("x")), Code(11));
}

TEST_F(Upload, FilesStayInsideTheProgramFolder) {
    Connect();
    EXPECT_EQ(pc.Upload("new"), 2);
    for (const char* name : {"..\\x", "a/../../x", "a\\..", ""}) {
        EXPECT_EQ(pc.Ask(Wire(3).U8(255).U32(1).Text(name)), Code(7)) << name;
        EXPECT_EQ(pc.Ask(Wire(4).U32(0).U32(1).Raw("x")), Code(11));
    }
    EXPECT_EQ(pc.Upload("x", "missing\\x"), 3);
    ExpectOnlyConfig("old");

    terminal.Write(u"\\KS\\Звуки\\other", "");
    const std::string sound(5000, 's');
    EXPECT_EQ(pc.Upload(sound, WideToAnsi(u"звуки\\a..wav")), 0);
    EXPECT_EQ(terminal.Read(u"\\KS\\Звуки\\a..wav"), sound);

    ASSERT_EQ(pc.Ask(Wire(3).U8(9).U32(1))[0], 0);
    EXPECT_EQ(pc.Ask(Wire(4).U32(0).U32(1).Raw("x")), Code(0));
    EXPECT_EQ(terminal.Read(u"\\KS\\UnknownFile.KS"), "x");
}

TEST_F(Upload, StorageFailureIsReportedAndTheOldFileStays) {
    using enum platform::FileOperation;
    ConnectWithoutDatabase();
    for (const auto failing : {Open, Write, Flush, Close, Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        platform::SetFileFault([failing](auto operation, const std::string&) {
            return operation == failing ? ERROR_DISK_FULL : ERROR_SUCCESS;
        });
        EXPECT_EQ(pc.Upload(std::string(3000, 'n')), 3);
        EXPECT_EQ(pc.Ask(Wire(4).U32(0).U32(1).Raw("x")), Code(11));
        platform::SetFileFault(nullptr);
        ExpectOnlyConfig("old");
    }
    EXPECT_THAT(events.Of(EXCH_EVENT_CONFIG_LOADED),
                testing::Each(testing::Property(&ExchangeEvent::IsTransferEnd, false)));
}

/// With the database kept in the program folder, as a documented setting allows.
TEST_F(Upload, TheOpenDatabaseIsInUseAndStaysAsItIs) {
    using enum DictFieldType;
    ASSERT_EQ(database.Open({}, u"\\KS", {{{u"Товары"_s, kGoodsId, {{Text, u"Имя"_s, 12}}}}}),
              RESULT_OK);
    ASSERT_EQ(database.SetFieldText(kGoodsId, 0, "a"), RESULT_OK);
    ASSERT_EQ(database.WriteRecord(kGoodsId, WriteKind::Add, AutoIncrement::ByEngine), RESULT_OK);
    Start(&database);
    pc = ScriptedPc::Accept(listener);
    const std::string stored = terminal.Read(u"\\KS\\data.ksdb");
    for (const char* name : {"data.ksdb", "DATA.KSDB", "data.ksdb-journal"}) {
        EXPECT_EQ(pc.Upload(std::string(3000, 'n'), name), 3) << name;
        EXPECT_TRUE(terminal.Read(u"\\KS\\data.ksdb") == stored) << name;
    }
    EXPECT_EQ(database.GetRecordCount(kGoodsId), 1);
}

TEST_F(Upload, CutLineLeavesTheOldFileAndTheNextUploadSucceeds) {
    ConnectWithoutDatabase();
    ASSERT_EQ(pc.Ask(Wire(3).U8(1).U32(100))[0], 0);
    EXPECT_EQ(pc.Ask(Wire(4).U32(0).U32(9).Raw("left over")), Code(0));
    pc.Line().Send(Hex("03 01 09 00 20 04"));
    CutLine();
    EXPECT_EQ(terminal.Read(u"\\KS\\Config"), "old");
    EXPECT_EQ(pc.Upload("new"), 0);

    ASSERT_EQ(pc.Ask(Wire(3).U8(1).U32(100))[0], 0);
    session.Stop();
    ExpectOnlyConfig("new");
}

} // namespace
} // namespace ks::test
