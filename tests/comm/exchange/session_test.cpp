#include "base/code_pages.h"
#include "base/messages.h"
#include "base/version.h"
#include "comm/exchange/exchange_status.h"
#include "tests/comm/exchange/exchange_fixture.h"

#include <future>

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ExchangeOver : public Exchange, public testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(, ExchangeOver, testing::Values("TCPIP:", "COM1:", "IRDA:"));

TEST_P(ExchangeOver, FirstBytesAreThoseThatPcProgramsExpect) {
    communication.portName = QString::fromLatin1(GetParam());
    aliases = {{u"IRDA:"_s, u"COM1:"_s}};
    Peer serial = Peer::SerialLine(terminal.Host("devices/COM1"));
    Start(nullptr);
    pc = ScriptedPc(communication.portName == u"TCPIP:" ? listener.Accept() : std::move(serial));

    EXPECT_EQ(pc.Line().Receive(7), Hex("03 03 01 00 00 53 32"));
    EXPECT_FALSE(session.IsLinkUp());
    pc.Line().Send(Hex("03 04 01 00 00 02 1F"));
    EXPECT_TRUE(events.Await({EXCH_EVENT_WAITING}));
    EXPECT_TRUE(session.IsLinkUp());
    pc.Line().Send(Hex("03 01 02 00 01 18 27 C1"));
    EXPECT_EQ(pc.Line().Receive(21),
              Hex("03 02 02 00 0E 00 01 00 00 00 0E 00 00 00 01 00 00 00 00 7D 8D"));
    EXPECT_EQ(pc.Ask(Wire(6)), Hex("00 03 00 02 00 00 00 04 00 D2 2D 31 37"));
    EXPECT_EQ(pc.Ask(Wire(5)), Code(1));
    EXPECT_EQ(pc.Ask(Wire(8)), Code(2));
}

TEST_F(Exchange, OversizedFrameIsSkippedHoweverSlowlyItComes) {
    ConnectWithoutDatabase();
    EXPECT_EQ(pc.Ask(std::string(1017, 21)), Code(0));

    // Its data are themselves frames, which must not be served.
    std::string data;
    while (data.size() < 1018)
        data += PcFrameBytes(kPcRequest, 77, Code(21));
    for (const char byte : PcFrameBytes(kPcRequest, 2, data.substr(0, 1018))) {
        pc.Line().Send({&byte, 1});
        std::this_thread::yield();
    }
    EXPECT_EQ(pc.Line().Receive(11), Hex("03 08 02 00 04 00 04 00 00 1E C9"));
    EXPECT_EQ(pc.Ask(Wire(21)), Code(0));
}

TEST_F(Exchange, AbsentPcIsReportedAndFoundWhenTheSettingsChange) {
    communication.tcpPort = ClosedPort();
    Start(nullptr);
    EXPECT_THAT(events.Of(EXCH_EVENT_ERROR),
                ElementsAre(ExchangeEvent{EXCH_EVENT_ERROR, 0xFFFFF448, 0xFFFFFFFF}));
    EXPECT_TRUE(session.IsActive());
    EXPECT_FALSE(session.IsLinkUp());

    communication.tcpPort = listener.Port();
    session.ReopenChannel();
    clock.Advance(1s);
    pc = ScriptedPc::Accept(listener);
    EXPECT_EQ(pc.Ask(Wire(21)), Code(0));
}

TEST_F(Exchange, StopEndsEveryWaitOfTheWorker) {
    // The clock stands still, so each of these would last for ever.
    const std::string stalls[] = {
        "",
        "garbage",
        Hex("03 01 01 FF FF"),
        PcFrameBytes(kPcRequest, 1, Wire(10).U8(kCodes).U8(0).Bytes()),
    };
    for (const std::string& bytes : stalls) {
        Connect(true);
        pc.Line().Send(PcFrameBytes(kPcProbe, 1) + bytes);
        EXPECT_EQ(pc.ReceiveFrame().kind, kPcProbeAnswer);
        session.Stop();
        EXPECT_FALSE(session.IsActive());
        EXPECT_EQ(session.GetStatusWord(), PauseStatus::Idle);
    }
}

TEST_F(Exchange, TerminalInfoKeepsItsOrderAndSaturatesSizes) {
    terminal.SetFreeMemory(5'000'000);
    settings.database.path = u"\\Missing"_s;
    Connect();
    Wire expected(0);
    expected.U8(1).TerminalText("").U8(3).TerminalText("").U8(2).TerminalText(WideToAnsi(u"Т-17"));
    expected.U8(4).TerminalText("Kestrion").U8(5).TerminalText(WideToAnsi(GetProgramVersionText()));
    expected.U8(6).U32(512 << 20).U8(7).U32(0x7FFFFFFF).U8(8).U32(-1).U8(9).U32(-1);
    expected.U8(10).U32(-1).U8(11).U32(-1).U8(12).U8(1);
    expected.U8(13).TerminalText(WideToAnsi(u"Не поддерживается"));
    EXPECT_EQ(pc.Ask(Wire(7)), expected.Bytes());
}

/// Central Europe: summer time from the last Sunday of March to the last of October.
Wire SetTime(int month, int day) {
    const auto date = [](int year, int month, int day, int hour) {
        return Wire().U16(year).U16(month).U16(0).U16(day).U16(hour).U16(0).U16(0).U16(0).Bytes();
    };
    Wire request = Wire(22).U32(2).U32(-60);
    request.Text("CET").Raw(date(0, 10, 5, 3)).U32(0).Text("CEST").Raw(date(0, 3, 5, 2)).U32(-60);
    return request.Raw(date(2021, month, day, 12));
}

TEST_F(Exchange, PcSetsTheClockOnlyWhenAllowed) {
    const auto now = [] { return platform::LocalTime().toString(Qt::ISODate); };
    const QString before = now();
    ConnectWithoutDatabase();
    EXPECT_EQ(pc.Ask(SetTime(3, 27)), Code(0));
    EXPECT_EQ(now(), before);

    communication.syncDateTime = 1;
    ConnectWithoutDatabase();
    const std::string whole = SetTime(3, 27);
    EXPECT_EQ(pc.Ask(whole.substr(0, whole.size() - 1)), Code(7));
    EXPECT_EQ(pc.Ask(SetTime(2, 30)), Code(7));
    EXPECT_EQ(now(), before);

    const std::tuple<int, int, QString> cases[] = {{3, 27, u"2021-03-27T12:00:00+01:00"_s},
                                                   {3, 28, u"2021-03-28T12:00:00+02:00"_s},
                                                   {10, 30, u"2021-10-30T12:00:00+02:00"_s},
                                                   {10, 31, u"2021-10-31T12:00:00+01:00"_s}};
    for (const auto& [month, day, expected] : cases) {
        EXPECT_EQ(pc.Ask(SetTime(month, day)), Code(0));
        EXPECT_EQ(now(), expected);
    }
}

TEST_F(Exchange, EndOfSessionKeepsThePcsMessageAndProbes) {
    ConnectWithoutDatabase();
    EXPECT_EQ(pc.Ask(Wire(19).U32(42).Text("done")), Code(0));
    pc.AnswerProbe();
    EXPECT_TRUE(events.Await({EXCH_EVENT_SESSION_END}));
    EXPECT_EQ(pc.Ask(Wire(19).U32(43).U16(9).Raw("cut")), Code(7));
    EXPECT_EQ(session.GetServerMessage().number, 42u);
    EXPECT_EQ(session.GetServerMessage().text, "done");

    for (const std::string& request : {Wire(19).Bytes(), Wire(19).U32(0).U16(0).Bytes()}) {
        EXPECT_EQ(pc.Ask(request), Code(0));
        EXPECT_EQ(session.GetServerMessage().number, 0u);
        EXPECT_EQ(session.GetServerMessage().text, "");
    }
}

TEST_F(Exchange, AnswersToARequestBecomeItsResult) {
    Connect();
    const std::pair<int, Result> cases[] = {{0, 0},       {129, -3016}, {130, -3023}, {131, -3024},
                                            {175, -3025}, {1, -3015},   {13, -3015},  {255, -3015},
                                            {11, -3014},  {14, -3014}};
    for (const auto& [answer, result] : cases) {
        auto received = std::async(std::launch::async, [this, code = answer] {
            const PcFrame request = pc.AwaitRequest();
            pc.Answer(request, code);
            return request.data;
        });
        EXPECT_EQ(session.SendRequest(0x01020304, "abc", 5s), result);
        EXPECT_EQ(received.get(), Hex("12 04 03 02 01 03 00 61 62 63"));
    }
    ASSERT_EQ(pc.Ask(Wire(14).U8(kCodes).U32(1).U8(0))[0], 0);
    EXPECT_EQ(session.SendRequest(1, "", 5s), RESULT_EXCHANGE_ACTIVE);
}

TEST_F(Exchange, BlockingLinkHasTheConfigurationPausedFirst) {
    communication.clearTableTimeout = 2999;
    Connect(true);
    EXPECT_FALSE(session.TakePauseRequest());
    pc.Post(Wire(10).U8(kCodes).U8(0));
    EXPECT_EQ(pc.NextReply(), Hex("FF 30 75 00 00"));
    ASSERT_TRUE(WaitUntil([this] { return !messages.empty(); }));
    EXPECT_EQ(session.GetStatusWord(), PauseStatus::PauseRequested);
    EXPECT_THAT(events.Of(EXCH_EVENT_CLEARING), IsEmpty());

    EXPECT_TRUE(session.TakePauseRequest());
    session.AcknowledgePause();
    EXPECT_EQ(pc.NextReply(), Wire(255).U32(360000).Bytes());
    EXPECT_EQ(pc.NextReply(), Code(0));

    // Until the view has finished, a further operation gets no reply at all.
    pc.Post(Wire(11).U8(kCodes));
    EXPECT_EQ(pc.Ask(Wire(21)), Code(0));
    platform::PumpMessages();
    EXPECT_THAT(messages, ElementsAre(WM_KS_EXCHANGE_DATA));
}

TEST_F(Exchange, PauseThatNobodyTakesIsRefusedInTime) {
    Connect(true);
    pc.Post(Wire(11).U8(kCodes));
    EXPECT_EQ(pc.NextReply(), Hex("FF 30 75 00 00"));
    clock.Advance(29500ms);
    EXPECT_EQ(pc.NextReply(), Code(12));
    EXPECT_EQ(session.GetStatusWord(), PauseStatus::Idle);
    EXPECT_FALSE(session.TakePauseRequest());
}

TEST_F(Exchange, PcMayWorkStraightAfterAnsweringABlockingRequest) {
    Connect(true);
    session.GetStatusWord() = PauseStatus::RequestRunning;
    auto imported = std::async(std::launch::async, [this] {
        pc.Answer(pc.AwaitRequest(), 0);
        return pc.Import(kCodes, CodeRecords(3));
    });
    EXPECT_EQ(session.SendRequest(1, "", 5s), RESULT_OK);
    EXPECT_EQ(imported.get(), 0);
    EXPECT_EQ(session.GetStatusWord(), PauseStatus::Paused);
}

TEST_F(Exchange, CancellingKeepsWhatWasStoredAndThePcOutForAWhile) {
    Connect();
    ASSERT_EQ(pc.Ask(Wire(14).U8(kCodes).U32(2).U8(0))[0], 0);
    EXPECT_EQ(pc.Ask(Wire(16).U32(0).U32(1).Raw(CodeRecord(1))), Code(0));
    session.PauseFor(3500ms);
    EXPECT_EQ(CountOf(kCodesId), 1);
    EXPECT_FALSE(database.IsInTransaction());

    clock.Advance(3499ms);
    EXPECT_EQ(pc.Ask(Wire(21)), Code(11));
    clock.Advance(1ms);
    EXPECT_EQ(pc.Ask(Wire(21)), Code(0));
    EXPECT_EQ(pc.Ask(Wire(15)), Code(11));
}

TEST(ExchangeStatus, MergesOnlyProgressAndCallsOnceForABatch) {
    int calls = 0;
    CExchangeStatus status([&calls] { ++calls; });
    const ExchangeEvent begin{EXCH_EVENT_DATA_IN, 0, 9}, last{EXCH_EVENT_DATA_IN, 8, 9},
        end = ExchangeEvent::TransferEnd(EXCH_EVENT_DATA_IN), waiting{EXCH_EVENT_WAITING};
    for (const ExchangeEvent& event : {begin, {EXCH_EVENT_DATA_IN, 1, 9}, last, end, waiting})
        status.OnEvent(event);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(status.Take(), ElementsAre(begin, last, end, waiting));
    status.OnEvent(waiting);
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace ks::test
