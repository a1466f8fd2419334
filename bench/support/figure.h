#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

/// A benchmark measures our code and its baseline in one run and reports both as figures;
/// scripts/bench prints the figures of all benchmarks as one table.
namespace ks::bench {

struct Figure {
    std::string name;
    /// Of both values, such as "ms" or "MB".
    std::string unit;
    double ours = 0;
    /// 0 when the figure has an absolute limit instead.
    double baseline = 0;
    /// The largest ratio allowed, or without a baseline the largest value; 0 for no limit.
    double target = 0;
};

void Report(const Figure& figure);

/// Ends the program unless the condition holds: the time of work that failed would mean nothing.
void Require(bool condition, const char* what = "the measured work");

/// The real time of one call.
[[nodiscard]] double MeasureMilliseconds(const std::function<void()>& work);

/// `share` 0.5 is the median.
[[nodiscard]] double Percentile(std::vector<double> samples, double share);

struct Comparison {
    double ours = 0;
    double baseline = 0;
};

/// The median milliseconds of both, called in turns so that a busy machine slows them alike.
[[nodiscard]] Comparison Compare(int rounds, const std::function<void()>& ours,
                                 const std::function<void()>& baseline);

/// Of a process, by default this one.
[[nodiscard]] double ResidentMegabytes(int processId = 0);
[[nodiscard]] double PeakResidentMegabytes(int processId = 0);
[[nodiscard]] double ProcessorSeconds(int processId = 0);

} // namespace ks::bench

/// Defines a benchmark whose body runs once and calls Report.
#define KS_BENCHMARK(name)                                                                         \
    static void name##Body();                                                                      \
    static void name(benchmark::State& state) {                                                    \
        for ([[maybe_unused]] auto round : state)                                                  \
            name##Body();                                                                          \
    }                                                                                              \
    BENCHMARK(name)->Iterations(1)->Unit(benchmark::kSecond);                                      \
    static void name##Body()
