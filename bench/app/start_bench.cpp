#include "bench/support/figure.h"
#include "tests/support/app/program.h"
#include "tests/support/host.h"

#include <stdexcept>
#include <thread>

namespace ks::bench {
namespace {

using namespace std::chrono_literals;

constexpr int kRounds = 21;
constexpr auto kIdleTime = 3s;

void AwaitPaint(test::Program& program) {
    if (!program.WaitUntilPainted())
        throw std::runtime_error("No window appeared: " + program.Errors());
}

double MillisecondsToFirstPaint(const test::TerminalFolder& folder, std::string_view executable) {
    std::optional<test::Program> program;
    return MeasureMilliseconds(
        [&] { AwaitPaint(program.emplace(folder, test::BinaryPath(executable))); });
}

KS_BENCHMARK(StartUp) {
    const test::TerminalFolder folder;
    std::vector<double> ours;
    std::vector<double> bare;
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(MillisecondsToFirstPaint(folder, "KS"));
        bare.push_back(MillisecondsToFirstPaint(folder, "bare_window"));
    }
    Report({"Start to the painted main menu, against a bare Qt window", "ms", Percentile(ours, 0.5),
            Percentile(bare, 0.5), 2});

    test::Program program(folder, test::BinaryPath("KS"));
    AwaitPaint(program);
    const int process = static_cast<int>(program.processId());
    const double before = ProcessorSeconds(process);
    std::this_thread::sleep_for(kIdleTime);
    const double share =
        (ProcessorSeconds(process) - before) / static_cast<double>(kIdleTime.count());
    Report({"Resident memory at the main menu", "MB", ResidentMegabytes(process), 0, 60});
    Report({"Processor use while idle", "%", 100 * share, 0, 1});
}

} // namespace
} // namespace ks::bench
