#include "tests/support/app/program.h"
#include "tests/support/app/x_display.h"
#include "tests/support/host.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace ks::test {
namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

TEST(Program, RunsOnceOnATerminalAndSavesItsSettingsOnSigterm) {
    const TerminalFolder folder;
    Program first(folder, BinaryPath("KS"));
    ASSERT_TRUE(first.WaitUntilPainted()) << first.Errors();

    Program second(folder, BinaryPath("KS"));
    EXPECT_EQ(second.WaitForExit(), EXIT_FAILURE);
    EXPECT_THAT(second.OwnLines(),
                ElementsAre(StartsWith("KS: another copy runs on the terminal folder ")))
        << second.Errors();
    EXPECT_FALSE(folder.Exists(u"\\KS\\KS.ini"));

    first.terminate();
    EXPECT_EQ(first.WaitForExit(), 0) << first.Errors();
    const std::string saved = folder.Read(u"\\KS\\KS.ini");
    EXPECT_THAT(saved, HasSubstr("PortName = TCPIP:\r\n"));
    EXPECT_THAT(saved, HasSubstr("\r\n01:WareCodeStart[2] = 2\r\n"));
}

// A host without libcrypto: the passwords stay as the file held them, and all else is saved on
// exit.
TEST(Program, WithoutTheCipherLibraryEverySettingButTheNewSecretsIsSaved) {
    const TerminalFolder folder;
    folder.Write(u"\\KS\\KS.ini", "[E-Mail]\r\nPassword = enc:c3RvcmVkIGVhcmxpZXI=\r\n"
                                  "[Communication]\r\nTCPPort = 6001\r\n"
                                  "[Common]\r\nSettingsPassword = 1234\r\n");
    Program program(folder, BinaryPath("KS"), {},
                    {QString::fromStdString("LD_LIBRARY_PATH=" + BinaryPath("missing").string())});
    ASSERT_TRUE(program.WaitUntilPainted()) << program.Errors();
    program.terminate();
    ASSERT_EQ(program.WaitForExit(), 0) << program.Errors();

    const std::string saved = folder.Read(u"\\KS\\KS.ini");
    EXPECT_THAT(saved, HasSubstr("\r\nTCPPort = 6001\r\n"));
    EXPECT_THAT(saved, HasSubstr("\r\n01:WareCodeStart[2] = 2\r\n"));
    EXPECT_THAT(saved, HasSubstr("\r\nPassword = enc:c3RvcmVkIGVhcmxpZXI=\r\n"));
    // Typed into the file by hand, it goes on locking as it stood.
    EXPECT_THAT(saved, HasSubstr("\r\nSettingsPassword = 1234\r\n"));
    EXPECT_THAT(program.OwnLines(),
                ElementsAre(AllOf(HasSubstr("Common SettingsPassword not protected"),
                                  HasSubstr("libcrypto.so.3"))))
        << program.Errors();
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
    EXPECT_EQ(second.WaitForExit(), EXIT_FAILURE) << second.Errors();
    ASSERT_TRUE(display.WaitForFocus("KSCE")) << "the first copy keeps the keys";

    // Into the about box, out of it, and on to "Выход".
    display.Run({"xdotool", "key", "Down", "Down", "Down", "Return", "Return", "Down", "Return"});
    EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
    EXPECT_TRUE(folder.Exists(u"\\KS\\KS.ini"));
}

} // namespace
} // namespace ks::test
