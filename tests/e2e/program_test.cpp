#include "platform/literals.h"
#include "tests/support/app/program.h"
#include "tests/support/host.h"

#include <gmock/gmock.h>

#include <QScopeGuard>

namespace ks::test {
namespace {

using testing::HasSubstr;

TEST(Program, RunsOnceOnATerminalAndSavesItsSettingsOnSigterm) {
    const TerminalFolder folder;
    Program first(folder, BinaryPath("KS"));
    ASSERT_TRUE(first.WaitUntilPainted()) << first.Errors();

    Program second(folder, BinaryPath("KS"));
    EXPECT_EQ(second.WaitForExit(), 0) << second.Errors();
    EXPECT_FALSE(folder.Exists(u"\\KS\\KS.ini"));

    first.terminate();
    EXPECT_EQ(first.WaitForExit(), 0) << first.Errors();
    EXPECT_THAT(folder.Read(u"\\KS\\KS.ini"), HasSubstr("PortName = TCPIP:\r\n"));
}

TEST(Program, IsWorkedByKeysOnADisplayWithoutAWindowManager) {
    const TerminalFolder folder;
    NeedApplication();
    QProcess server;
    server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    const auto stopServer = qScopeGuard([&] {
        server.terminate();
        server.waitForFinished();
    });
    ASSERT_TRUE(WaitUntil([&] { return server.canReadLine(); }));
    const std::string display = "DISPLAY=:" + server.readLine().trimmed().toStdString();
    const auto xdotool = [&](std::vector<std::string> command) {
        command.insert(command.begin(), {"env", display, "xdotool"});
        return RunTool(command).output;
    };

    // Away from the adapter. What Qt's display plug-in leaks is not ours to find.
    std::filesystem::copy_file(BinaryPath("KS"), folder.Host("KS"));
    Program program(folder, folder.Host("KS"), {},
                    {QString::fromStdString(display), u"QT_QPA_PLATFORM=xcb"_s,
                     u"ASAN_OPTIONS=detect_leaks=0"_s});
    ASSERT_TRUE(program.WaitUntilPainted()) << program.Errors();
    EXPECT_THAT(xdotool({"search", "--name", "^KSCE$", "getwindowgeometry"}), HasSubstr("240x320"));
    ASSERT_TRUE(WaitUntil([&] {
        return xdotool({"getwindowfocus", "getwindowname"}) == "KSCE\n";
    }));

    // Into the about box, out of it, and on to "Выход".
    xdotool({"key", "Down", "Down", "Down", "Return", "Return", "Down", "Return"});
    EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
    EXPECT_TRUE(folder.Exists(u"\\KS\\KS.ini"));
}

} // namespace
} // namespace ks::test
