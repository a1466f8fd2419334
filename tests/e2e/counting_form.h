#pragma once

// A count whose every scan adds a record and then tells the test what the write and the commands
// after it answered, for tests that take the database from under it.

#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tools/builder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace ks::test {

enum { kCounted = 1 };
enum { kCode = 1, kValue };

/// Each scan adds a record of the scanned code under НачатьОбработкуОшибок, runs `afterWrite`,
/// and then makes the file in the root folder named `tag`, "=" and its КодОшибки. The code field
/// makes "\ready" as it takes the focus.
inline void AddCountingForm(builder::CConfigBuilder& config, const builder::Operand& tag,
                            builder::Actions afterWrite = {}) {
    using namespace builder;
    config.Dictionary(kCounted, "Подсчёт").AutoIncrement("Номер").Key().Text("Код", 40);
    CFormBuilder& form = config.Form(1, "Подсчёт").Focus(kCode);
    form.Edit(kValue).Hidden().Bind(kCounted, 1);
    const Operand report = config.Compute("concat", config.Compute("concat", "\\", tag),
                                          config.Compute("concat", "=", SystemVar("КодОшибки")));
    Actions scan = {{"НачатьОбработкуОшибок"},
                    {"СтрокаКопировать", Component(kValue), SystemVar("СосканированноеЗначение")},
                    {"ЗаписьДобавить", kCounted}};
    for (Action& action : afterWrite)
        scan.push_back(std::move(action));
    scan.push_back({"ФайлКопировать", "\\KS\\Config", report, "Да"});
    form.Edit(kCode)
        .On("ПриВходе", {{"ФайлКопировать", "\\KS\\Config", "\\ready", "Да"}})
        .On("ПриСканировании", scan);
}

/// The КодОшибки that the count reported under `tag`, once it has; the report is taken away.
/// Empty, and a failure of the test, when none comes.
inline std::optional<int64_t> TakeReport(const TerminalFolder& folder, const std::string& tag) {
    const std::string prefix = tag + '=';
    std::optional<int64_t> error;
    EXPECT_TRUE(WaitUntil([&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Host("files"))) {
            if (const std::string name = entry.path().filename().string();
                name.starts_with(prefix)) {
                error = std::stoll(name.substr(prefix.size()));
                std::filesystem::remove(entry.path());
            }
        }
        return error.has_value();
    })) << "no report of "
        << prefix;
    return error;
}

} // namespace ks::test
