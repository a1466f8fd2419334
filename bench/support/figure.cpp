#include "bench/support/figure.h"

#include "tests/support/host.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace ks::bench {
namespace {

double StatusMegabytes(int processId, std::string_view label) {
    const std::string process = processId ? std::to_string(processId) : "self";
    const std::string status = test::ReadHostFile("/proc/" + process + "/status");
    const size_t start = status.find(label);
    if (start == std::string::npos)
        qFatal("No such process: %s", process.c_str());
    return static_cast<double>(std::stoll(status.substr(start + label.size()))) / 1024;
}

QByteArray Rounded(double value) {
    return QByteArray::number(value, 'f', value >= 100 ? 0 : value >= 1 ? 2 : 3);
}

} // namespace

void Require(bool condition, const char* what) {
    if (!condition)
        qFatal("Failed: %s", what);
}

void Report(const Figure& figure) {
    const bool isRatio = figure.baseline > 0;
    const double judged = isRatio ? figure.ours / figure.baseline : figure.ours;
    const QByteArray unit = ' ' + QByteArray::fromStdString(figure.unit);
    const QByteArray limit = QByteArray::number(figure.target) + (isRatio ? " x" : unit);
    const QByteArrayList cells = {
        QByteArray::fromStdString(figure.name),
        Rounded(figure.ours) + unit,
        isRatio ? Rounded(figure.baseline) + unit : QByteArray(),
        isRatio ? QByteArray::number(judged, 'f', 2) : QByteArray(),
        figure.target > 0 ? limit : QByteArray(),
        figure.target <= 0        ? ""
        : judged <= figure.target ? "met"
                                  : "MISSED",
    };
    std::printf("| %s |\n", cells.join(" | ").constData());
    std::fflush(stdout);
}

double MeasureMilliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Percentile(std::vector<double> samples, double share) {
    std::ranges::sort(samples);
    const auto rank = static_cast<size_t>(share * static_cast<double>(samples.size()));
    return samples.at(std::min(rank, samples.size() - 1));
}

Comparison Compare(int rounds, const std::function<void()>& ours,
                   const std::function<void()>& baseline) {
    std::vector<double> ourTimes;
    std::vector<double> baselineTimes;
    for (int round = 0; round < rounds; ++round) {
        ourTimes.push_back(MeasureMilliseconds(ours));
        baselineTimes.push_back(MeasureMilliseconds(baseline));
    }
    return {Percentile(ourTimes, 0.5), Percentile(baselineTimes, 0.5)};
}

double ResidentMegabytes(int processId) {
    return StatusMegabytes(processId, "VmRSS:");
}

double PeakResidentMegabytes(int processId) {
    return StatusMegabytes(processId, "VmHWM:");
}

double ProcessorSeconds(int processId) {
    clockid_t clock = {};
    timespec used = {};
    if (clock_getcpuclockid(processId, &clock) != 0 || clock_gettime(clock, &used) != 0)
        qFatal("No such process: %d", processId);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

} // namespace ks::bench

int main(int argc, char** argv) {
    ks::test::IsolateProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete QCoreApplication::instance();
    return 0;
}
