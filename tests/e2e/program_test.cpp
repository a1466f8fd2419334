#include "tests/support/app/program.h"
#include "tests/support/app/x_display.h"
#include "tests/support/host.h"

#include <gmock/gmock.h>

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
    const std::string saved = folder.Read(u"\\KS\\KS.ini");
    EXPECT_THAT(saved, HasSubstr("PortName = TCPIP:\r\n"));
    EXPECT_THAT(saved, HasSubstr("\r\n01:WareCodeStart[2] = 2\r\n"));
}

TEST(Program, IsWorkedByKeysOnADisplayWithoutAWindowManager) {
    const TerminalFolder folder;
    const XDisplay display;

    // Away from the adapter.
    CopyProgramTo(folder.Host());
    Program program(folder, folder.Host("KS"), {}, display.Environment());
    ASSERT_TRUE(program.WaitUntilPainted()) << program.Errors();
    EXPECT_THAT(display.Run({"xdotool", "search", "--name", "^KSCE$", "getwindowgeometry"}),
                HasSubstr("240x320"));
    ASSERT_TRUE(display.WaitForFocus("KSCE"));
    Program second(folder, folder.Host("KS"), {}, display.Environment());
    EXPECT_EQ(second.WaitForExit(), 0) << second.Errors();
    ASSERT_TRUE(display.WaitForFocus("KSCE")) << "the first copy keeps the keys";

    // Into the about box, out of it, and on to "Выход".
    display.Run({"xdotool", "key", "Down", "Down", "Down", "Return", "Return", "Down", "Return"});
    EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
    EXPECT_TRUE(folder.Exists(u"\\KS\\KS.ini"));
}

} // namespace
} // namespace ks::test
