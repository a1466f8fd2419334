#include "bench/support/figure.h"
#include "tests/support/app/terminal.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ks::bench {
namespace {

using namespace builder;

constexpr int kRounds = 1'000'000;

/// The same work on text values. It times itself, so that its start is not counted.
constexpr const char* kPythonLoop = R"(
import sys, time

def run(rounds):
    total = large = '0'
    for n in range(1, rounds + 1):
        i = str(n)
        total = str(int(total) + int(i))
        if float(('%.6f' % (float(i) / float('4'))).rstrip('0').rstrip('.')) > float('249999'):
            large = str(int(large) + int('1'))
    return total + ' ' + large

start = time.perf_counter()
result = run(int(sys.argv[1]))
print((time.perf_counter() - start) * 1000, result, end='')
)";

KS_BENCHMARK(ScriptLoop) {
    enum { kCounter = 1, kTotal, kLarge, kButton = 1 };
    CConfigBuilder config;
    config.Form(1)
        .Button(kButton, "Пуск")
        .On("ПриНажатии",
            {
                {"Вычислить", Var(kTotal), "+", 0, 0},
                {"Вычислить", Var(kLarge), "+", 0, 0},
                {"Цикл", "От A до B", -1, 1, kRounds, Var(kCounter)},
                {"Вычислить", Var(kTotal), "+", Var(kTotal), Var(kCounter)},
                {"Если", ">", "Вещественные числа", config.Compute("/", Var(kCounter), 4), 249999},
                {"Вычислить", Var(kLarge), "+", Var(kLarge), 1},
                {"КонецЕсли"},
                {"КонецЦикла"},
            });
    test::TerminalDriver terminal;
    terminal.Start(config);

    std::vector<double> ours;
    std::vector<double> python;
    for (int run = 0; run < 5; ++run) {
        ours.push_back(MeasureMilliseconds([&] { terminal.Click(kButton); }));
        const QString answer = QString::fromStdString(
            test::RunTool({"python3", "-c", kPythonLoop, std::to_string(kRounds)}).output);
        python.push_back(answer.section(u' ', 0, 0).toDouble());
        if (answer.section(u' ', 1) != terminal.Variable(kTotal) + u' ' + terminal.Variable(kLarge))
            throw std::runtime_error("the script and Python computed different results");
    }
    Report({"Script loop of 1,000,000 rounds, against Python", "ms", Percentile(ours, 0.5),
            Percentile(python, 0.5), 2});
}

} // namespace
} // namespace ks::bench
