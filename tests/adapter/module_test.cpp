#include "adapter/ds3/ds3_device_adapter.h"
#include "adapter/ds3/ds3_system_services.h"
#include "base/system_library.h"
#include "platform/literals.h"
#include "platform/registry.h"
#include "platform/vibrator.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_device.h"

#include <gmock/gmock.h>

#include <sstream>

namespace ks {
namespace {

using Status = CSystemLibrary::Status;
using testing::ElementsAre;

constexpr QStringView kModule = u"\\KS\\kssystem.dll";

class Adapter : public testing::Test {
protected:
    static void SetUpTestSuite() { test::NeedApplication(); }
    void TearDown() override { platform::SetModuleFolder({}); }

    test::TerminalFolder terminal;
    CSystemLibrary library;
};

/// A sanitized module loads only into a process that has the sanitizer's runtime.
std::string PreloadOfSanitizer() {
    std::istringstream maps(test::ReadHostFile("/proc/self/maps"));
    for (std::string word; maps >> word;) {
        if (word.find("/libasan.") != std::string::npos ||
            word.find("/libtsan.") != std::string::npos)
            return "LD_PRELOAD=" + word;
    }
    return "LD_PRELOAD=";
}

TEST_F(Adapter, TheModuleExportsOneFunctionWhoseTableAnyLoaderCanRead) {
    const std::string module = test::BinaryPath("kssystem.so");
    EXPECT_EQ(test::RunTool({"nm", "-D", "--defined-only", "-j", module}).output, "fnKssystem\n");
    EXPECT_EQ(test::RunTool({"env", PreloadOfSanitizer(), "ASAN_OPTIONS=detect_leaks=0",
                             "/usr/bin/python3", test::SourcePath("tests/adapter/load_module.py"),
                             module})
                  .output,
              "196 6 0 0 0\n"
              "16 20 24 36 40 44 48 52 56 68 96 176 180 184 188 192\n"
              "ScanGetDefaultSoundFile 1 1 True\n"
              "GetBatteryStatus 1 1 True\n"
              "GPSStart 0 0 False\n");
}

TEST_F(Adapter, TheHolderTellsWhyItHasNoAdapterAndAnswersWithDefaults) {
    EXPECT_TRUE(library.Load(kModule));
    EXPECT_EQ(library.GetStatus(), Status::Loaded);
    EXPECT_EQ(library.GetModelName(), u"DSIC DS3 (PPC)"_s);

    terminal.Write(kModule, test::ReadHostFile(test::BinaryPath("kssystem.so")));
    platform::SetModuleFolder(terminal.Host());
    EXPECT_FALSE(library.Load(kModule));
    EXPECT_EQ(library.GetStatus(), Status::Missing) << "a file of the terminal is never loaded";

    test::WriteHostFile(terminal.Host("kssystem.so"), "junk");
    EXPECT_FALSE(library.Load(kModule));
    EXPECT_EQ(library.GetStatus(), Status::NotLoadable);

    test::TestDevice device;
    device.version = 5;
    device.Install();
    EXPECT_TRUE(library.Load(kModule));
    EXPECT_EQ(library.GetStatus(), Status::WrongVersion);
    EXPECT_EQ(library.GetModelName(), u""_s);
    EXPECT_EQ(library.PowerOff(), ADAPTER_NOT_HANDLED);
    EXPECT_THAT(device.calls, ElementsAre());
}

TEST_F(Adapter, TheIdentifierPacketIsCutToItsBuffer) {
    test::WriteHostFile(terminal.Host("device-id"), "0102030405060708\n");
    ASSERT_TRUE(library.Load(kModule));
    const auto packet = [&](size_t size) {
        std::vector<uint8_t> buffer(size);
        return std::string(buffer.begin(), buffer.begin() + library.GetDeviceId(buffer));
    };
    EXPECT_EQ(packet(256), test::Hex("17 18 01 54 01 02 03 04 05 06 07 08"));
    EXPECT_EQ(packet(10), test::Hex("17 14 01 41 01 02 03 04 05 06"));
    EXPECT_EQ(packet(4), "");
    EXPECT_EQ(library.GetDeviceIdText(), u"17180154-01020304-05060708"_s);
}

TEST_F(Adapter, BatteryVibratorAndLinkKindsComeFromThePlatform) {
    const CDs3DeviceAdapter device;
    SystemLibraryTable table;
    device.FillTable(table);
    EXPECT_EQ(table.GetBatteryStatus(), -1);
    terminal.SetBattery(80, "Discharging");
    EXPECT_EQ(table.GetBatteryStatus(), 80);

    Milliseconds vibrated = 0ms;
    platform::SetVibrationListener([&](Milliseconds duration) { vibrated = duration; });
    table.Vibrate(200);
    EXPECT_EQ(vibrated, 200ms);

    LinkKindsInfo kinds;
    table.GetLinkKinds(&kinds);
    EXPECT_THAT(kinds, testing::FieldsAre(2, 2, 2));
}

TEST_F(Adapter, ADeviceWithALinkOfItsOwnSearchesAndTalksThroughTheTable) {
    test::TestDevice device;
    device.nearbyDevices = {{u"Принтер", u"00A0961234EF"}};
    device.linkPort = u"COM4:"_s;
    library.Bind(device.Table());

    BluetoothDeviceRecord found;
    library.BluetoothSearchBegin();
    ASSERT_EQ(library.BluetoothSearchNext(3000, found), 1);
    EXPECT_EQ(QString::fromUtf16(found.name), u"Принтер"_s);
    EXPECT_EQ(library.BluetoothSearchNext(3000, found), 0);

    EXPECT_EQ(library.LinkOpen(found), -3006);
    test::Peer peer = test::Peer::SerialLine(terminal.Host("devices/COM4"));
    const int link = library.LinkOpen(found);
    ASSERT_GE(link, 0);
    char answer[8];
    EXPECT_EQ(library.LinkRead(link, answer), 0) << "a read never waits";
    EXPECT_EQ(library.LinkWrite(link, "hi"), 2);
    EXPECT_EQ(peer.Receive(2), "hi");
    library.LinkClose(link);
    EXPECT_EQ(library.LinkWrite(link, "hi"), 0);
}

TEST(AdapterHelpers, SwitchesAddressesAndControlBytes) {
    struct Link : CLinkService {
        using CLinkService::CopyToNarrow;
        using CLinkService::ParseDeviceAddress;
    };
    EXPECT_THAT(Link::ParseDeviceAddress(u"00A0F61234EF"), testing::FieldsAre(0xA0, 0xF61234EF));
    char narrow[2];
    EXPECT_EQ(Link::CopyToNarrow(u"1234", narrow), 2U);
    EXPECT_EQ(CScannerService::TrimControlChars("\t4\xDF\r\n"), "\t4\xDF");

    const test::TerminalFolder terminal;
    EXPECT_EQ(CDsicSystemServices::GetScannerSwitch(), -1);
    EXPECT_EQ(CDsicSystemServices::GetKeypadSwitch(), 2);
    ASSERT_TRUE(platform::registry::WriteNumber(u"HKLM\\DSIC\\DIPSW", u"Scanner", 3));
    EXPECT_EQ(CDsicSystemServices::GetScannerSwitch(), 2);
}

} // namespace
} // namespace ks
