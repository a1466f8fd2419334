#include "adapter/ds3/ds3_keyboard_processor.h"
#include "adapter/ds3/ds3_scanner.h"
#include "bench/support/figure.h"
#include "platform/keys.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <sys/stat.h>

#include <fstream>

namespace {

thread_local size_t allocations = 0;

} // namespace

// Qt and the C++ library both end up here.
extern "C" void* __libc_malloc(size_t size); // NOLINT(bugprone-reserved-identifier)
extern "C" void* malloc(size_t size) noexcept {
    ++allocations;
    return __libc_malloc(size);
}

namespace ks::bench {
namespace {

constexpr int kRounds = 1000;

size_t CountAllocations(const auto& work) {
    const size_t before = allocations;
    work();
    return allocations - before;
}

KS_BENCHMARK(KeyPath) {
    test::NeedApplication();
    QObject view;
    const WindowHandle window = platform::HandleOf(&view);
    CDs3KeyboardProcessor keypad;
    size_t total = 0;
    for (int round = 0; round < kRounds; ++round) {
        int32_t code = 0;
        KeyFlags flags = 0;
        total += CountAllocations([&] {
            keypad.TranslateKey(window, WM_KEYDOWN, 'A', 1, &code, &flags);
            keypad.TranslateKey(window, WM_KEYUP, 'A', 1, &code, &flags);
        });
        // The program posts the key to its view before it asks for the replay.
        platform::PostMessage(window, WM_COMMAND, static_cast<WParam>(code), flags);
        total += CountAllocations([&] { keypad.SendPendingKey(); });
        platform::PumpMessages();
    }
    Report({"Adapter: translate and replay 1000 keys", "allocations", static_cast<double>(total), 0,
            0.5});
}

KS_BENCHMARK(ScanPath) {
    test::NeedApplication();
    const test::TerminalFolder terminal;
    mkfifo(terminal.Host("devices/scanner").c_str(), 0600);
    QObject view;
    CDs3Scanner scanner;
    scanner.ScanOpen();
    scanner.ScanEnable(platform::HandleOf(&view));

    constexpr int64_t kFirstBarcode = 4600000000000;
    size_t total = 0;
    int taken = 0;
    bool inOrder = true;
    platform::SetMessageFilter([&](const Message& message) {
        if (message.number == WM_SCAN_ENGINE_DATA) {
            const char16_t* text = nullptr;
            total += CountAllocations([&] { text = scanner.ScanGetData(0, message.lParam); });
            inOrder =
                inOrder && text && QString::fromUtf16(text).toLongLong() == kFirstBarcode + taken;
            ++taken;
        }
        return platform::FilterVerdict::Dispatch;
    });
    std::ofstream fifo(terminal.Host("devices/scanner"));
    for (int round = 0; round < kRounds; ++round)
        fifo << kFirstBarcode + round << '\n';
    fifo.flush();
    Require(test::WaitUntil([&] { return taken == kRounds; }), "take every scan of the burst");
    Require(inOrder, "keep the order of the burst");
    platform::SetMessageFilter(nullptr);
    Report(
        {"Adapter: take a burst of 1000 scans", "allocations", static_cast<double>(total), 0, 0.5});
}

} // namespace
} // namespace ks::bench
