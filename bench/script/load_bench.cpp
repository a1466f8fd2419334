#include "base/settings/settings.h"
#include "bench/support/figure.h"
#include "platform/literals.h"
#include "script/config/config_prompts.h"
#include "script/config/configuration.h"
#include "tests/support/terminal_folder.h"
#include "tools/builder.h"

#include <QtGlobal>

#include <string>
#include <vector>

namespace ks::bench {
namespace {

using namespace builder;

class FatalPrompts : public CConfigPrompts {
public:
    void ShowConfigError(const QString& text) override { qFatal("%s", qUtf8Printable(text)); }
    void ShowErrorBox(const QString& text) override { ShowConfigError(text); }
    void ShowInfoBox(const QString&, const QString& text) override { ShowConfigError(text); }
    bool Confirm(const QString&, const QString&) override { return false; }
};

/// Every section grows with the number of forms.
std::string ConfigOfForms(int forms) {
    CConfigBuilder config;
    for (int id = 0; id < forms; ++id) {
        const std::string name = "Форма " + std::to_string(id);
        const Operand counter = config.Variable(id, name);
        const int procedure = config.Procedure(
            name, {"Шаг"}, {{"СтрокаКопировать", counter, config.Compute("+", counter, Param(0))}});
        config.Picture(id, Bitmap(16, 16, Color(0x336699)));

        CFormBuilder& form = config.Form(id, name);
        form.Table(0, 1, {{"Код", 0}, {"Название", 1}, {"Количество", 2}});
        for (int button = 1; button < 10; ++button) {
            const std::string caption = name + ", кнопка " + std::to_string(button);
            form.Button(button, caption)
                .On("ПриНажатии", {{"Если", ">", "Целые числа", counter, button},
                                   {"Сообщение", caption},
                                   {"КонецЕсли"},
                                   Call(procedure, button)});
        }
    }
    return config.Bytes();
}

// Ten small configurations are kept side by side, so that both sides take as much fresh memory.
KS_BENCHMARK(LoadingGrowsLinearly) {
    constexpr int kForms = 200;
    constexpr int kFactor = 10;
    const test::TerminalFolder terminal;
    terminal.Write(u"\\Small", ConfigOfForms(kForms));
    terminal.Write(u"\\Large", ConfigOfForms(kForms * kFactor));

    FatalPrompts prompts;
    const auto load = [&](const QString& path, size_t times) {
        std::vector<CConfiguration> configurations(times);
        for (CConfiguration& configuration : configurations)
            benchmark::DoNotOptimize(configuration.Load(path, {}, prompts));
    };
    const Comparison times = Compare(
        9, [&] { load(u"\\Large"_s, 1); }, [&] { load(u"\\Small"_s, kFactor); });
    Report({"Load 2000 forms, against 10 loads of 200", "ms", times.ours, times.baseline, 1.5});
}

} // namespace
} // namespace ks::bench
