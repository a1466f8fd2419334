#include "data/db/locked_database.h"
#include "platform/literals.h"
#include "tests/comm/exchange/memory_exchange.h"
#include "tests/fuzz/targets/target.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <future>

namespace ks::test::fuzz {
namespace {

constexpr uint8_t kWithoutDatabase = 1;
constexpr uint8_t kHardVerify = 2;
constexpr uint8_t kTerminalAsksFirst = 4;

/// A piece is a frame's kind, sequence and data. With this for its kind it is sent as it stands;
/// an empty one is a silence.
constexpr char kRawBytes = 'R';
constexpr Milliseconds kSilence = 3s;
constexpr Milliseconds kRequestTimeout = 24h;

struct NoEvents : CExchangeEventSink {
    void OnEvent(const ExchangeEvent&) override {}
};

CDictStructure Dictionaries() {
    using enum DictFieldType;
    return {{{u"Codes"_s, 1, {{Text, u"C"_s, 8, DICT_FIELD_KEY}, {Integer, u"I"_s, 2}}},
             {u"All"_s,
              2,
              {{AutoIncrement, u"N"_s, 4},
               {UnsignedInteger, u"U"_s, 1, DICT_FIELD_SORTED},
               {UnsignedReal, u"R"_s, 2},
               {DateTime, u"D"_s, 0},
               {Text, u"T"_s, 2000}}}}};
}

std::string ToLine(std::string_view piece) {
    if (piece.empty() || piece.front() == kRawBytes)
        return std::string(piece.substr(!piece.empty()));
    const uint8_t kind = TakeOptions(piece);
    const uint8_t sequence = TakeOptions(piece);
    return PcFrameBytes(kind, sequence, piece);
}

void RequireWholeFrames(std::string_view sent) {
    for (CByteReader reader(sent); !reader.AtEnd();) {
        const size_t start = reader.Position();
        reader.Skip(1);
        const auto kind = reader.Read<uint8_t>();
        const auto sequence = reader.Read<uint8_t>();
        const std::string_view data = reader.ReadBytes(reader.ReadBigEndian<uint16_t>());
        reader.Skip(CFrameReceiver::kCrcSize);
        Require(sent.substr(start).starts_with(PcFrameBytes(kind, sequence, data)),
                "the terminal sends whole frames");
    }
}

/// Returns once the request is on the line.
std::future<Result> AskThePc(MemoryExchange& exchange) {
    exchange.Feed(PcFrameBytes(kPcProbeAnswer, 1));
    auto answer = std::async(std::launch::async, [&exchange] {
        return exchange.link.SendRequest(Wire(EXCH_CMD_TERMINAL_REQUEST), kRequestTimeout);
    });
    while (exchange.Feed().empty())
        std::this_thread::yield();
    return answer;
}

void Run(std::string_view input) {
    const uint8_t options = TakeOptions(input);
    TestClock clock;
    const TerminalFolder terminal;
    CLockedDatabase database;
    const bool hasDatabase = !(options & kWithoutDatabase);
    Require(!hasDatabase || database.Open({}, u"\\KS", Dictionaries()) == RESULT_OK,
            "the database opens");

    NoEvents events;
    MemoryExchange exchange(hasDatabase ? &database : nullptr, events);
    exchange.commands.SetOptions(
        {.hardVerify = (options & kHardVerify) != 0, .syncDateTime = true});
    const auto answer = options & kTerminalAsksFirst ? AskThePc(exchange) : std::future<Result>();
    exchange.channel.onWait = [&clock] { clock.Advance(kSilence); };
    for (const std::string_view piece : SplitPieces(input))
        RequireWholeFrames(exchange.Feed(ToLine(piece)));
    clock.Advance(kRequestTimeout);

    // Only an operation that is still open may hold the database.
    if (!exchange.commands.IsIdle())
        exchange.commands.ResetOperation();
    RequireReleased(database);
    RequireFilesOnlyIn({u"\\KS"});
}

std::string Requests(char options, const std::vector<Wire>& requests) {
    Inputs pieces;
    for (const Wire& request : requests)
        pieces.push_back(Wire(kPcRequest).U8(std::ssize(pieces)).Raw(request.Bytes()));
    return options + JoinPieces(pieces);
}

Wire SetTime() {
    const auto date = [](int year, int month, int day) {
        return Wire().U16(year).U16(month).U16(0).U16(day).U16(2).U16(0).U32(0).Bytes();
    };
    Wire request = Wire(EXCH_CMD_TIME).U32(2).U32(-60).Text("W").Raw(date(0, 10, 5)).U32(0);
    return request.Text("S").Raw(date(0, 3, 5)).U32(-60).Raw(date(2021, 7, 1));
}

/// Stores two records, then reads them back.
std::string ImportAndExport(char options, int position, const std::string& record) {
    return Requests(options, {Wire(EXCH_CMD_IMPORT_BEGIN).U8(position).U32(2).U8(position),
                              Wire(EXCH_CMD_IMPORT_BLOCK).U32(0).U32(1).Raw(record),
                              Wire(EXCH_CMD_IMPORT_BLOCK).U32(1).U32(1).Raw(record),
                              Wire(EXCH_CMD_IMPORT_END),
                              Wire(EXCH_CMD_SELECT_FIELDS).U8(position).U8(5).U32(0x03020100).U8(4),
                              Wire(EXCH_CMD_EXPORT_BEGIN).U8(position),
                              Wire(EXCH_CMD_EXPORT_BLOCK).U32(0).U32(2), Wire(EXCH_CMD_EXPORT_END),
                              Wire(EXCH_CMD_CLEAR_DICTIONARY).U8(position).U8(position)});
}

Inputs Seeds() {
    const std::string probe = kRawBytes + PcFrameBytes(kPcProbe, 9);
    return {
        ImportAndExport(0, 0, Wire().Text("4600001").U16(5)),
        ImportAndExport(kHardVerify, 1, Wire().U32(0).U8(1).Real(2.5).Real(4e4).Text("Tea")),
        Requests(0, {Wire(EXCH_CMD_GET_VERSION), Wire(EXCH_CMD_GET_TERMINAL_INFO),
                     Wire(EXCH_CMD_GET_CAPABILITIES), Wire(EXCH_CMD_LIST_DICTIONARIES),
                     Wire(EXCH_CMD_GET_DICTIONARY_STRUCTURE).U8(1)}),
        Requests(kWithoutDatabase,
                 {SetTime(), Wire(EXCH_CMD_NOOP), Wire(EXCH_CMD_END_SESSION).U32(1).Text("Bye")}),
        Requests(kWithoutDatabase, {Wire(EXCH_CMD_UPLOAD_BEGIN).U8(255).U32(4).Text(".\\a.txt"),
                                    Wire(EXCH_CMD_UPLOAD_BLOCK).U32(0).U32(2).Raw("ab"),
                                    Wire(EXCH_CMD_UPLOAD_BLOCK).U32(2).U32(2).Raw("cd"),
                                    Wire(EXCH_CMD_UPLOAD_BEGIN).U8(1).U32(9)}),
        char{kWithoutDatabase} + JoinPieces({probe, probe + "noise", "", "", "", "", "", probe}),
        char{kWithoutDatabase | kTerminalAsksFirst} +
            JoinPieces({Wire(EXCH_FRAME_NAK).U8(2), Wire(kPcReply).U8(3).U8(EXCH_ANSWER_OK)}),
    };
}

} // namespace

const Target kExchange{"exchange", Run, Seeds};

} // namespace ks::test::fuzz
