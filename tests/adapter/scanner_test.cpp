#include "base/system_library.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

#include <QObject>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace ks {
namespace {

using testing::ElementsAre;

/// Takes scans from the real module as the program does.
class Scanner : public testing::Test, public QObject, public platform::CMessageTarget {
protected:
    static void SetUpTestSuite() { test::NeedApplication(); }
    Scanner() : CMessageTarget(this) {
        library.Load(u"kssystem.dll");
        platform::SetMessageFilter([this](const Message& message) {
            std::ignore = library.FilterMessage(message);
            return platform::FilterVerdict::Dispatch;
        });
    }
    ~Scanner() override { platform::SetMessageFilter(nullptr); }

    void OnMessage(const Message& message) override {
        if (message.number == WM_KS_SCAN_DATA) {
            scans.append(QString::fromUtf16(library.ScanGetData(message.wParam, message.lParam)));
            taken = message.lParam;
        }
    }

    test::Peer PlugInFifo() {
        const std::string path = terminal.Host("devices/scanner");
        mkfifo(path.c_str(), 0600);
        return test::Peer(platform::CDescriptor(open(path.c_str(), O_RDWR | O_NONBLOCK)));
    }

    /// Returns when the engine has read the lines and their messages have been delivered.
    static void Deliver(test::Peer& fifo, std::string_view lines) {
        fifo.Send(lines);
        ASSERT_TRUE(test::WaitUntil([&] {
            int unread = 0;
            return ioctl(fifo.Descriptor(), FIONREAD, &unread) == 0 && unread == 0;
        }));
    }

    test::TerminalFolder terminal;
    test::TestClock clock;
    CSystemLibrary library;
    QStringList scans;
    LParam taken = 0;
};

TEST_F(Scanner, LinesCountOnlyWhileEnabledAndGoToTheFirstWindow) {
    test::Peer fifo = PlugInFifo();
    library.ScanOpen();
    Deliver(fifo, "early\n");
    library.ScanEnable(Handle());
    library.ScanEnable(WindowHandle::None);
    library.ScanClose();
    Deliver(fifo, "4600001\r\nМол");
    Deliver(fifo, "око\r\r" + std::string(20000, '7') + "\n");
    library.ScanDisable();
    Deliver(fifo, "late\n");
    EXPECT_THAT(scans, ElementsAre(u"4600001"_s, u"Молоко"_s, QString(16383, u'7')));
    for (const LParam foreign : {LParam{0}, LParam{1}, taken, reinterpret_cast<LParam>(u"text")})
        EXPECT_EQ(library.ScanGetData(1, foreign), nullptr) << "a text is taken once";
}

TEST_F(Scanner, ABurstLosesNothingAndKeepsItsOrder) {
    test::Peer fifo = PlugInFifo();
    library.ScanOpen();
    library.ScanEnable(Handle());
    QStringList sent;
    for (int number = 0; number < 20000; ++number)
        sent.append(QString::number(number));
    Deliver(fifo, sent.join(u'\n').toStdString() + '\n');
    EXPECT_EQ(scans, sent);
}

TEST_F(Scanner, OpeningCopiesTheOptionFilesAndTriesAgainUntilThereIsADevice) {
    terminal.Write(u"\\Nand\\DSICApp\\DS_BarcodeTray\\BarcodeOption.dat", "new");
    terminal.Write(u"\\KS\\BarcodeOption.dat", "old");
    terminal.Write(u"\\KS\\Barcode2DAdd.dat", "own");
    EXPECT_EQ(library.ScanOpen(), 0);
    EXPECT_EQ(terminal.Read(u"\\KS\\BarcodeOption.dat"), "new");
    EXPECT_EQ(terminal.Read(u"\\KS\\Barcode2DAdd.dat"), "own");

    test::Peer fifo = PlugInFifo();
    library.ScanOpen();
    library.ScanEnable(Handle());
    Deliver(fifo, "1\n");
    EXPECT_THAT(scans, ElementsAre(u"1"_s));
}

TEST_F(Scanner, ASerialScannerWorksAgainAfterItWasUnplugged) {
    test::Peer line = test::Peer::SerialLine(terminal.Host("devices/scanner"));
    library.ScanOpen();
    library.ScanEnable(Handle());
    line.Send("1\rcut");
    ASSERT_TRUE(test::WaitUntil([&] { return scans.size() == 1; }));

    line = test::Peer::SerialLine(terminal.Host("devices/scanner"));
    line.Send("2\r");
    ASSERT_TRUE(test::WaitUntil([&] {
        clock.Advance(1000ms);
        return scans.size() == 2;
    }));
    EXPECT_THAT(scans, ElementsAre(u"1"_s, u"2"_s));
}

TEST_F(Scanner, TheScanKeysAreNeverTranslated) {
    EXPECT_EQ(library.FilterMessage({.number = WM_KEYDOWN, .wParam = 238}), FILTER_PRETRANSLATE);
    EXPECT_EQ(library.FilterMessage({.number = WM_KEYDOWN, .wParam = 240}), ADAPTER_NOT_HANDLED);
}

} // namespace
} // namespace ks
