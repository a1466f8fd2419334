// Attachments, labels and FTP files pass through in blocks: their size must not show in memory.

#include "base/format.h"
#include "base/settings/settings.h"
#include "base/system_library.h"
#include "bench/support/figure.h"
#include "comm/devices/printer_output.h"
#include "comm/exchange/bluetooth_manager.h"
#include "comm/mail/mail_client.h"
#include "comm/mail/mime_composer.h"
#include "comm/net/inet_client.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/servers.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <QDateTime>

#include <fstream>
#include <thread>

namespace ks::bench {
namespace {

using namespace test;

constexpr int64_t kFileSize = 50'000'000;
constexpr size_t kBlockSize = 10'000;
constexpr double kAllowedMegabytes = 10;
const QString kFile = u"\\large.dat"_s;
const QString kLoopback = u"127.0.0.1"_s;

void WriteLargeFile() {
    const std::string block = SampleBytes(kBlockSize);
    platform::CFile file;
    Require(file.Open(kFile, platform::OpenMode::Create) == ERROR_SUCCESS);
    for (int64_t size = 0; size < kFileSize; size += kBlockSize)
        Require(file.Write(block) == ERROR_SUCCESS);
}

void ReportGrowth(const std::string& name, const std::function<void()>& transfer) {
    // The servers take longer over such a file than any time-out allows.
    const TestClock frozen;
    // Makes the kernel forget the peak so far.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = ResidentMegabytes();
    transfer();
    Report({.name = name + " of 50 MB: rise of resident memory",
            .unit = "MB",
            .ours = PeakResidentMegabytes() - before,
            .target = kAllowedMegabytes});
}

KS_BENCHMARK(SendAttachment) {
    const TerminalFolder terminal;
    const SmtpServer server;
    WriteLargeFile();
    ReportGrowth("Sent attachment", [&] {
        CMailClient client({.senderAddress = u"a@x"_s, .smtpServer = {kLoopback, server.Port()}});
        Require(client.Connect() && client.Send({.recipients = u"b@x"_s, .filePattern = kFile}));
    });
}

KS_BENCHMARK(ReceiveAttachment) {
    const TerminalFolder terminal;
    Pop3Server server;
    WriteLargeFile();
    {
        std::string message;
        Require(ComposeMessage({.attachments = {{kFile, u"large.dat"_s}}}, {},
                               [&](std::string_view bytes) {
                                   message += bytes;
                                   return true;
                               }));
        server.Add(message);
    }
    Require(platform::RemoveFile(kFile) == ERROR_SUCCESS);
    ReportGrowth("Received attachment", [&] {
        CMailClient client(
            {.login = {kServerUser, kServerPassword}, .pop3Server = {kLoopback, server.Port()}});
        Require(client.Connect() && client.Receive({}, {}));
    });
    Require(platform::GetFileInfo(kFile).value().size == kFileSize);
}

KS_BENCHMARK(FtpRoundTrip) {
    const FtpServer server;
    const auto roundTrip = [&](int64_t fileSize) {
        CInetClient client;
        std::string block = SampleBytes(kBlockSize);
        Require(client.FtpOpenUpload(server.Url(u"large"), true) == RESULT_OK);
        for (int64_t size = 0; size < fileSize; size += kBlockSize)
            Require(client.FtpWrite(block) == RESULT_OK);
        Require(client.FtpCloseUpload() == RESULT_OK);

        Require(client.FtpOpenDownload(server.Url(u"large"), true) == RESULT_OK);
        size_t count = 0;
        for (int64_t size = 0; size < fileSize; size += static_cast<int64_t>(count))
            Require(client.FtpRead(block, count) == RESULT_OK && count > 0);
    };
    // The first transfer loads the URL library, whose size has nothing to do with the file's.
    roundTrip(kBlockSize);
    ReportGrowth("FTP upload and download", [&] { roundTrip(kFileSize); });
}

KS_BENCHMARK(PrintLabel) {
    const TerminalFolder terminal;
    WriteLargeFile();
    Listener listener;
    CSettings settings;
    settings.printer.addr = Format(u"TCP:%s:%d", kLoopback, listener.Port());
    CSystemLibrary adapter;
    CBluetoothManager bluetooth(adapter);
    const auto printer = CPrinterOutput::Create({}, adapter, bluetooth, settings);
    Require(printer->Open() == RESULT_OK);

    const std::jthread device([peer = listener.Accept()]() mutable {
        for (int64_t size = 0; size < kFileSize; size += kBlockSize)
            Require(peer.Receive(kBlockSize).size() == kBlockSize);
    });
    ReportGrowth("Label", [&] {
        const auto unchanged = [](std::string_view bytes) { return std::string(bytes); };
        Require(printer->PrintFile(kFile, {.fixed = true}, unchanged) == RESULT_OK);
    });
}

} // namespace
} // namespace ks::bench
