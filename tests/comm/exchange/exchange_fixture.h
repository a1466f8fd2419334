#pragma once

#include "base/settings/settings.h"
#include "base/system_library.h"
#include "comm/exchange/bluetooth_manager.h"
#include "comm/exchange/exchange_event.h"
#include "comm/exchange/exchange_session.h"
#include "data/db/locked_database.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

#include <mutex>
#include <ostream>
#include <vector>

namespace ks {

inline void PrintTo(const ExchangeEvent& event, std::ostream* stream) {
    *stream << event.stage << '(' << event.value1 << ", " << event.value2 << ')';
}

namespace test {

class EventLog : public CExchangeEventSink {
public:
    void OnEvent(const ExchangeEvent& event) override {
        const std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }

    [[nodiscard]] std::vector<ExchangeEvent> Of(ExchangeStage stage) {
        const std::lock_guard lock(m_mutex);
        std::vector<ExchangeEvent> events;
        std::ranges::copy_if(m_events, std::back_inserter(events),
                             [stage](const ExchangeEvent& event) { return event.stage == stage; });
        return events;
    }

    [[nodiscard]] bool Await(const ExchangeEvent& event) {
        return WaitUntil([&] { return std::ranges::count(Of(event.stage), event) > 0; });
    }

private:
    std::mutex m_mutex;
    std::vector<ExchangeEvent> m_events;
};

/// Positions and ids of the dictionaries of OpenDatabase.
inline constexpr int kGoods = 0, kGoodsId = 7;
inline constexpr int kNotes = 1, kNotesId = 3;
inline constexpr int kCodes = 2, kCodesId = 5;

/// Goods has a field of every type and a key, Notes has no key, Codes only a key and a number.
/// The autoincrement field has no length, which must not narrow it on the wire.
inline void OpenDatabase(CLockedDatabase& database) {
    using enum DictFieldType;
    const CDictStructure structure{{
        {u"Товары"_s,
         kGoodsId,
         {{AutoIncrement, u"N"_s, 0},
          {Text, u"Имя"_s, 12, DICT_FIELD_KEY},
          {Integer, u"I1"_s, 1},
          {Integer, u"I2"_s, 2},
          {UnsignedInteger, u"U"_s, 4},
          {Real, u"R"_s, 2},
          {UnsignedReal, u"P"_s, 2},
          {DateTime, u"D"_s, 0}}},
        {u"Notes"_s, kNotesId, {{Text, u"Text"_s, 20000}}},
        {u"Codes"_s,
         kCodesId,
         {{Text, u"Code"_s, 8, DICT_FIELD_KEY, 70, 71},
          {Integer, u"Count"_s, 2, DICT_FIELD_SORTED}}},
    }};
    ASSERT_EQ(platform::CreateFolders(u"\\KSDB"), ERROR_SUCCESS);
    ASSERT_EQ(database.Open({}, u"\\KSDB", structure), RESULT_OK);
}

inline std::string CodeRecord(int code, int count = 1) {
    return Wire().Text(std::to_string(code)).U16(count);
}

inline std::vector<std::string> CodeRecords(int count) {
    std::vector<std::string> records;
    for (int code = 0; code < count; ++code)
        records.push_back(CodeRecord(code));
    return records;
}

/// The reply that consists of a code.
inline std::string Code(int code) {
    return Wire(code);
}

/// A real session on loopback, with the test as its view and its PC. The clock stands still.
class Exchange : public testing::Test, public platform::CMessageTarget {
protected:
    Exchange() : CMessageTarget(NewWindow()) {
        communication.defaultPcHost = u"127.0.0.1"_s;
        communication.tcpPort = listener.Port();
        communication.tcpIpPingTimeout = 3'600'000;
        communication.exchangeId = u"Т-17"_s;
        session.SetOwnerWindow(Handle());
    }
    ~Exchange() override { delete platform::ObjectOf(Handle()); }

    void OnMessage(const Message& message) override { messages.push_back(message.number); }

    void Start(CLockedDatabase* served, bool blocking = false) {
        session.Attach(served, events);
        ASSERT_TRUE(session.Start(ConnectionKind::Script, blocking, 300ms));
    }

    void Connect(bool blocking = false) {
        if (database.GetDictionaryCount() == 0)
            OpenDatabase(database);
        Start(&database, blocking);
        pc = ScriptedPc::Accept(listener);
    }

    void ConnectWithoutDatabase() {
        Start(nullptr);
        pc = ScriptedPc::Accept(listener);
    }

    /// Drops the line and takes the connection that the terminal then makes.
    void CutLine() {
        pc.Line().Close();
        pc = ScriptedPc::Accept(listener);
    }

    /// As the configuration sees it: RESULT_DATABASE_LOCKED while the PC has the database.
    int CountOf(int id) { return database.GetRecordCount(id); }

    TestClock clock;
    TerminalFolder terminal;
    Listener listener;
    CSettings settings;
    CommunicationSettings& communication = settings.communication;
    PortAliases aliases;
    CSystemLibrary adapter;
    CBluetoothManager bluetooth{adapter};
    CLockedDatabase database;
    EventLog events;
    std::vector<uint32_t> messages;
    CExchangeSession session{settings, aliases, bluetooth};
    ScriptedPc pc;

private:
    static QObject* NewWindow() {
        NeedApplication();
        return new QObject;
    }
};

} // namespace test
} // namespace ks
