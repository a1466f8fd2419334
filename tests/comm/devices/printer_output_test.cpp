#include "comm/devices/printer_output.h"

#include "base/format.h"
#include "base/settings/settings.h"
#include "base/system_library.h"
#include "comm/exchange/bluetooth_manager.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

#include <future>

namespace ks::test {
namespace {

constexpr QStringView kLabel = u"\\label.txt";
constexpr PrinterPause kNoPause{.fixed = true};
const std::string kReadyQuery = Hex("1B 68");

std::string Substitute(std::string_view bytes) {
    return QByteArrayView(bytes).toByteArray().replace("%vid01", "<value>").toStdString();
}

class PortPrinter : public testing::Test {
protected:
    void SetUp() override {
        settings.printer.addr = Format(u"TCP:127.0.0.1:%d", listener.Port());
        printer = CPrinterOutput::Create(u"<#$hardprinter$#>", adapter, bluetooth, settings);
        ASSERT_EQ(printer->GetKind(), PrinterKind::Port);
        ASSERT_EQ(printer->Open(), RESULT_OK);
        device = listener.Accept();
    }
    ~PortPrinter() override { platform::SetFileFault(nullptr); }

    std::future<Result> Print(PrinterPause pause) {
        return std::async(std::launch::async,
                          [=, this] { return printer->PrintFile(kLabel, pause, Substitute); });
    }

    TerminalFolder terminal;
    CSettings settings;
    CSystemLibrary adapter;
    CBluetoothManager bluetooth{adapter};
    Listener listener;
    Peer device;
    std::unique_ptr<CPrinterOutput> printer;
};

TEST_F(PortPrinter, TheLabelFollowsWhenThePrinterSaysThatItIsReady) {
    terminal.Write(kLabel, "TEXT %vid01");
    auto printing = Print({.time = 1min});
    for (const char* status : {"04 00 00 00", "08 00 00 00"}) {
        EXPECT_EQ(device.Receive(2), kReadyQuery);
        device.Send(Hex(status));
    }
    EXPECT_EQ(device.Receive(12), "TEXT <value>");
    EXPECT_EQ(printing.get(), RESULT_OK);
}

TEST_F(PortPrinter, ABusyPrinterGetsNoLabelAndFailsAfterTheTimeAsked) {
    terminal.Write(kLabel, "TEXT");
    device.Send(Hex("01 00 00 00"));
    const TestClock clock;
    EXPECT_EQ(Print({.time = 500ms}).get(), RESULT_PRINTER_LINK_LOST);
    EXPECT_EQ(clock.Slept(), 500ms);
    printer->Close();
    EXPECT_THAT(device.Receive(100), testing::MatchesRegex("(" + kReadyQuery + ")*"));
}

TEST_F(PortPrinter, ReferencesSurviveEveryBlockBoundary) {
    for (size_t offset = 16378 - 8; offset <= 16378 + 1; ++offset) {
        const std::string label =
            std::string(offset, 'a') + "%%vid01%vi" + std::string(16368, 'b') + "%vid01%vid0";
        terminal.Write(kLabel, label);
        auto printing = Print(kNoPause);
        const std::string expected = Substitute(label);
        EXPECT_TRUE(device.Receive(expected.size()) == expected) << offset;
        EXPECT_EQ(printing.get(), RESULT_OK);
    }
}

TEST_F(PortPrinter, FileAndLinkFailuresAreReported) {
    EXPECT_EQ(Print(kNoPause).get(), ERROR_FILE_NOT_FOUND);

    terminal.Write(kLabel, "TEXT");
    printer->Close();
    EXPECT_EQ(Print(kNoPause).get(), RESULT_PRINTER_LINK_LOST);

    platform::SetFileFault([](platform::FileOperation operation, const std::string&) {
        return operation == platform::FileOperation::Read ? ERROR_IO_DEVICE : ERROR_SUCCESS;
    });
    EXPECT_EQ(Print(kNoPause).get(), RESULT_PRINT_FAILED);
}

} // namespace
} // namespace ks::test
