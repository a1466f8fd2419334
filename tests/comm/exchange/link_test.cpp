#include "tests/comm/exchange/exchange_fixture.h"
#include "tests/comm/exchange/memory_exchange.h"

#include <future>
#include <random>

namespace ks::test {
namespace {

constexpr int kBusy = 5, kNak = 7, kTooLarge = 8;

std::string Noop(int sequence) {
    return PcFrameBytes(kPcRequest, sequence, Code(21));
}

std::string Done(int sequence) {
    return PcFrameBytes(kPcReply, sequence, Code(0));
}

std::string Damaged(std::string frame) {
    frame.back() ^= 1;
    return frame;
}

/// A link whose first probe has been answered.
class Link : public testing::Test {
protected:
    Link() { EXPECT_EQ(exchange.Feed(PcFrameBytes(kPcProbeAnswer, 1)), PcFrameBytes(kPcProbe, 1)); }
    /// Ends a request that a failed test has left waiting.
    ~Link() override { clock.Advance(1h); }

    /// Sends "?" from another thread, as the configuration would, and gives the frame.
    std::string Request() {
        result =
            std::async(std::launch::async, [this] { return exchange.link.SendRequest("?", 1s); });
        std::string sent;
        EXPECT_TRUE(WaitUntil([&] { return !(sent = exchange.Feed()).empty(); }));
        return sent;
    }

    TestClock clock;
    EventLog events;
    MemoryExchange exchange{nullptr, events};
    std::future<Result> result;
};

TEST(Frame, ChecksumAgreesWithThePcAtEveryLength) {
    EXPECT_EQ(Crc16("abc"), 0x514A);
    EXPECT_EQ(Crc16("123456789"), 0x29B1);
    for (std::string data; data.size() < 40; data += static_cast<char>(data.size() * 37))
        EXPECT_EQ(EncodeFrame(EXCH_FRAME_REPLY, 200, data), PcFrameBytes(kPcReply, 200, data));
}

TEST_F(Link, FramesMayArriveAndLeaveByteByByte) {
    exchange.channel.writeLimit = 1;
    std::string sent;
    for (const char byte : Noop(9) + PcFrameBytes(kPcProbe, 1))
        sent += exchange.Feed({&byte, 1});
    EXPECT_EQ(sent, Done(9) + Hex("03 04 01 00 00 02 1F"));
}

TEST_F(Link, DamageIsAnsweredAndTheLinkFindsItsStepAgain) {
    EXPECT_EQ(exchange.Feed(Damaged(Noop(5)) + "rest"), PcFrameBytes(kNak, 5));
    EXPECT_EQ(exchange.Feed(PcFrameBytes(6, 6)), "");

    EXPECT_EQ(exchange.Feed("AT+GMI\r" + Noop(7)), PcFrameBytes(kPcProbe, 2));
    EXPECT_TRUE(exchange.link.IsDetecting());
    EXPECT_THAT(events.Of(EXCH_EVENT_PROTOCOL_DETECT), testing::SizeIs(1));
    EXPECT_EQ(exchange.Feed(Noop(8)), Done(8));
    EXPECT_FALSE(exchange.link.IsDetecting());
}

TEST_F(Link, SilenceBringsAProbeAndThenANewConnection) {
    clock.Advance(4999ms);
    EXPECT_EQ(exchange.Feed(), "");
    clock.Advance(1ms);
    EXPECT_EQ(exchange.Feed(), PcFrameBytes(kPcProbe, 2));
    EXPECT_EQ(exchange.Feed(PcFrameBytes(kNak, 2)), PcFrameBytes(kPcProbe, 3));
    EXPECT_EQ(exchange.Feed(Damaged(PcFrameBytes(kPcProbeAnswer, 3))), PcFrameBytes(kPcProbe, 4));

    clock.Advance(5s);
    EXPECT_EQ(exchange.Feed(), PcFrameBytes(kPcProbe, 5));
    EXPECT_EQ(exchange.channel.opens, 0);
    clock.Advance(5s);
    EXPECT_EQ(exchange.Feed() + exchange.Feed(), PcFrameBytes(kPcProbe, 6));
    EXPECT_EQ(exchange.channel.opens, 1);
}

TEST_F(Link, FrameThatCannotBeWrittenBringsANewConnection) {
    exchange.channel.writeLimit = 0;
    EXPECT_EQ(exchange.Feed(Noop(1)), "");
    exchange.channel.writeLimit = SIZE_MAX;
    EXPECT_EQ(exchange.Feed(), PcFrameBytes(kPcProbe, 2));
    EXPECT_EQ(exchange.channel.opens, 1);
}

TEST_F(Link, RequestIsRepeatedUnderNewNumbersUntilItsAnswerComes) {
    EXPECT_EQ(Request(), PcFrameBytes(kPcRequest, 2, "?"));
    EXPECT_EQ(exchange.Feed(PcFrameBytes(kPcProbe, 40)), "");
    EXPECT_EQ(exchange.Feed(Noop(41)), PcFrameBytes(kBusy, 41));
    EXPECT_EQ(exchange.Feed(PcFrameBytes(kNak, 2)), PcFrameBytes(kPcRequest, 3, "?"));
    EXPECT_EQ(exchange.Feed(Damaged(Done(3))), PcFrameBytes(kPcRequest, 4, "?"));
    EXPECT_EQ(exchange.Feed(Done(3)), PcFrameBytes(kPcRequest, 5, "?"));
    EXPECT_EQ(exchange.Feed(Done(5) + Noop(42)), Done(42));
    EXPECT_EQ(result.get(), RESULT_OK);
}

TEST_F(Link, LateAnswerDoesNotSatisfyTheNextRequest) {
    Request();
    clock.Advance(1s);
    EXPECT_EQ(result.get(), RESULT_REPLY_TIMEOUT);
    EXPECT_EQ(exchange.Feed(Done(2) + Noop(1)), Done(1));

    Request();
    EXPECT_EQ(exchange.Feed(Done(2)), PcFrameBytes(kPcRequest, 4, "?"));
    exchange.Feed(PcFrameBytes(kPcReply, 4, Code(129)));
    EXPECT_EQ(result.get(), RESULT_NO_PC_EVENT_HANDLER);
}

TEST_F(Link, RequestTooLargeForThePcIsGivenUp) {
    Request();
    EXPECT_EQ(exchange.Feed(PcFrameBytes(kTooLarge, 2, Wire().U32(0).Bytes()) + Noop(1)), Done(1));
    clock.Advance(1s);
    EXPECT_EQ(result.get(), RESULT_REPLY_TIMEOUT);
    EXPECT_EQ(exchange.link.SendRequest(std::string(32001, 'x'), 1s), ERROR_INVALID_PARAMETER);
}

class Commands : public Link {
protected:
    Commands() {
        OpenDatabase(database);
        exchange.commands.SetDatabase(&database);
    }
    ~Commands() override { exchange.commands.SetDatabase(nullptr); }

    std::string Send(std::string_view request) {
        return exchange.Feed(PcFrameBytes(kPcRequest, 1, request));
    }

    bool IsLocked() {
        return std::async(std::launch::async, [this] { return database.IsLockedByOtherThread(); })
            .get();
    }

    /// An exchange that uses every command that has arguments.
    const std::vector<std::string> script = {
        Wire(3).U8(255).U32(4).Text("a.txt"),
        Wire(4).U32(0).U32(4).Raw("data"),
        Wire(14).U8(kCodes).U32(2).U8(1),
        Wire(16).U32(0).U32(2).Raw(CodeRecord(1)).Raw(CodeRecord(2)),
        Wire(15),
        Wire(9).U8(kCodes),
        Wire(20).U8(kCodes).U8(2).U8(1).U8(0),
        Wire(11).U8(kCodes),
        Wire(12).U32(0).U32(2),
        Wire(13),
        Wire(10).U8(kCodes).U8(0),
        Wire(22).U32(1),
    };
    TerminalFolder terminal;
    CLockedDatabase database;
};

TEST_F(Commands, RequestCutAnywhereIsRefusedAndDoesNothing) {
    const std::string refusal = PcFrameBytes(kPcReply, 1, Code(7));
    for (const std::string& request : script) {
        const int records = database.GetRecordCountAt(kCodes);
        for (size_t length = 0; length < request.size(); ++length) {
            SCOPED_TRACE(testing::PrintToString(request.substr(0, length)));
            const std::string sent = Send(request.substr(0, length));
            if (request[0] == 16 && length > 0) {
                EXPECT_EQ(sent, PcFrameBytes(kPcReply, 1, Wire(255).U32(300000).Bytes()) + refusal);
                EXPECT_FALSE(IsLocked());
                Send(script[2]);
            } else {
                EXPECT_EQ(sent, refusal);
            }
            EXPECT_EQ(database.GetRecordCountAt(kCodes), records);
        }
        EXPECT_THAT(Send(request), testing::Not(testing::EndsWith(refusal)));
    }
    EXPECT_EQ(terminal.Read(u"\\KS\\a.txt"), "data");
}

TEST_F(Commands, MangledRequestsGetRepliesAndHoldTheLockOnlyInsideAnOperation) {
    std::mt19937 random(9);
    for (size_t step = 0; step < 600; ++step) {
        std::string request = script[step % script.size()];
        if (random() % 3 == 0)
            request[random() % request.size()] =
                static_cast<char>(random() % 2 ? random() : random() % 25);
        SCOPED_TRACE(testing::PrintToString(request));
        ASSERT_NE(Send(request), "");
        ASSERT_FALSE(exchange.commands.IsIdle() && IsLocked());
    }
}

} // namespace
} // namespace ks::test
