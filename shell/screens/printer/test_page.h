#pragma once

#include <QString>

#include <optional>

namespace ks {

class CPrinterOutput;

/// Opens the printer, prints a sample in its own language, closes it and gives it time to finish.
/// The translated text of the failure, if any.
[[nodiscard]] std::optional<QString> PrintTestPage(CPrinterOutput& printer);

} // namespace ks
