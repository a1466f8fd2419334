#include "platform/clock.h"
#include "platform/literals.h"
#include "platform/power.h"
#include "platform/process.h"
#include "platform/stream.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFontMetrics>

#include <netdb.h>

#include <filesystem>
#include <future>

namespace ks::platform {
namespace {

// A host name for the loopback, so that a connection is made by name; a bare system without a
// hosts file knows no names, and there the address stands in.
const char16_t* LoopbackName() {
    addrinfo* found = nullptr;
    if (getaddrinfo("localhost", nullptr, nullptr, &found) != 0)
        return u"127.0.0.1";
    freeaddrinfo(found);
    return u"localhost";
}

class Host : public testing::Test {
protected:
    test::TerminalFolder terminal;
    test::TestClock clock;
    char buffer[16] = {};
    size_t count = 0;
};

TEST_F(Host, AConnectionReportsRefusalSilenceAStopAndItsEnd) {
    CByteStream stream;
    EXPECT_EQ(stream.ConnectTcp(u"127.0.0.1", test::ClosedPort(), 5000ms), WSAECONNREFUSED);

    test::Listener listener;
    ASSERT_EQ(stream.ConnectTcp(LoopbackName(), listener.Port(), 5000ms), 0);
    test::Peer peer = listener.Accept();

    const CDeadline deadline(30'000ms);
    auto silence =
        std::async(std::launch::async, [&] { return stream.Read(buffer, count, deadline); });
    clock.Advance(30'000ms);
    EXPECT_EQ(silence.get(), ERROR_TIMEOUT);

    CEvent stop;
    const std::string flood(64 << 20, 'x');
    auto blocked =
        std::async(std::launch::async, [&] { return stream.Write(flood, kForever, &stop); });
    EXPECT_EQ(peer.Receive(2), "xx");
    stop.Set();
    EXPECT_EQ(blocked.get(), ERROR_OPERATION_ABORTED);

    peer.Close();
    EXPECT_EQ(stream.Read(buffer, count, kForever), WSAECONNRESET);
}

TEST_F(Host, ASerialPortIsRawAndHasOneUser) {
    CByteStream port;
    CByteStream second;
    EXPECT_EQ(port.OpenSerialPort(u"COM1:", 115200), ERROR_FILE_NOT_FOUND);
    test::Peer peer = test::Peer::SerialLine(terminal.Host("devices/COM1"));
    EXPECT_EQ(port.OpenSerialPort(u"COM2/../COM1", 115200), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(port.OpenSerialPort(u"com1:", 115200), 0);
    EXPECT_EQ(second.OpenSerialPort(u"COM1:", 115200), ERROR_SHARING_VIOLATION);

    ASSERT_EQ(port.Write("\n\x03\x13", kForever), 0);
    EXPECT_EQ(peer.Receive(3), "\n\x03\x13");
    peer.Close();
    EXPECT_EQ(port.Read(buffer, count, kForever), ERROR_BROKEN_PIPE);
}

TEST_F(Host, SettingTheTimeMovesOnlyThisTerminal) {
    const Milliseconds hostTime = clock.Calendar();
    ASSERT_TRUE(SetSystemTime(QDateTime({2009, 3, 5}, {11, 7, 9}, Qt::UTC)));
    ASSERT_TRUE(SetUtcOffset(180min));
    clock.Advance(1000ms);
    EXPECT_EQ(LocalTime().toString(Qt::ISODate), u"2009-03-05T14:07:10+03:00"_s);

    const test::TerminalFolder other;
    EXPECT_EQ(LocalTime().toMSecsSinceEpoch(), (hostTime + 1000ms).count());
}

TEST_F(Host, ASecondCopyRaisesTheFirstUnlessItHasAnotherFolder) {
    test::NeedApplication();
    bool raised = false;
    CSingleInstance first;
    ASSERT_TRUE(first.Acquire([&] { raised = true; }));
    EXPECT_FALSE(CSingleInstance().Acquire(nullptr));
    EXPECT_TRUE(test::WaitUntil([&] { return raised; }));

    const test::TerminalFolder other;
    EXPECT_TRUE(CSingleInstance().Acquire(nullptr));
}

TEST_F(Host, AProgramGetsItsArgumentsWithoutAShell) {
    terminal.Write(u"\\tool", "#!/bin/sh\nprintf '%s|' \"$@\" > out\n");
    EXPECT_EQ(RunApplication(u"\\none", {}, true), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RunApplication(u"\\tool", {}, true), ERROR_BAD_EXE_FORMAT);
    std::filesystem::permissions(terminal.Host("files/tool"), std::filesystem::perms::owner_all);
    EXPECT_EQ(RunApplication(u"\\TOOL", u"\"a b\" ; $HOME", true), 0);
    EXPECT_EQ(terminal.Read(u"\\out"), "a b|;|$HOME|");
}

TEST_F(Host, AFontHeightIsThatOfTheCharactersOrOfTheLine) {
    test::NeedApplication();
    EXPECT_EQ(MakeFont(u"No Such Face", -20).pixelSize(), 20);
    EXPECT_EQ(MakeFont(u"No Such Face", -20).family(), u"Liberation Sans"_s);
    EXPECT_NEAR(QFontMetrics(MakeFont(u"System", 20)).height(), 19, 1);
    EXPECT_EQ(MakeFont(u"No Such Face", 0).pixelSize(), 12);
}

TEST_F(Host, FreeMemoryFollowsItsReportHoweverItIsRewritten) {
    EXPECT_EQ(GetMemoryStatus().available, int64_t{256} * 1024 * 1024);
    terminal.SetFreeMemory(199);
    EXPECT_EQ(GetMemoryStatus().available, 199 * 1024);

    const std::filesystem::path report = terminal.Host("host/proc/meminfo");
    test::WriteHostFile(terminal.Host("host/proc/next"), "MemTotal: 2 kB\nMemAvailable: 1 kB\n");
    std::filesystem::rename(terminal.Host("host/proc/next"), report);
    EXPECT_EQ(GetMemoryStatus().available, 1024) << "The replaced report was still read";
    EXPECT_EQ(GetMemoryStatus().total, 2048);

    std::filesystem::remove(report);
    EXPECT_EQ(GetMemoryStatus().total, 0);
    terminal.SetFreeMemory(300);
    EXPECT_EQ(GetMemoryStatus().available, 300 * 1024);
}

TEST(SystemColors, AreOneFixedTableWhateverTheDesktop) {
    const std::pair<std::vector<int>, ColorRef> cases[] = {
        {{COLOR_ACTIVECAPTION, COLOR_HIGHLIGHT}, 0x800000},
        {{COLOR_WINDOW, COLOR_HIGHLIGHTTEXT}, 0xFFFFFF},
        {{COLOR_BTNFACE, 25}, 0xC0C0C0},
        {{COLOR_GRAYTEXT}, 0x808080},
        {{COLOR_BTNTEXT, 26, 27, -1, 1000}, 0x000000},
    };
    for (const auto& [indexes, color] : cases) {
        for (const int index : indexes)
            EXPECT_EQ(SystemColor(index), color) << index;
    }
    EXPECT_EQ(ToQColor(SystemColor(COLOR_HIGHLIGHT)), QColor(0, 0, 128));
}

} // namespace
} // namespace ks::platform
