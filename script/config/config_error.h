#pragma once

#include "base/translate.h"

#include <QString>

#include <optional>

namespace ks {

/// Why a configuration file is refused.
struct ConfigError {
    /// For the user, translated.
    QString text;
    /// It concerns a command of an action list.
    bool inCommand = false;
};

/// Empty on success.
using ConfigFailure = std::optional<ConfigError>;

/// For any damage that has no message of its own.
[[nodiscard]] inline ConfigError FormatError() {
    return {Translate(u"Неверный формат файла конфигурации.")};
}

} // namespace ks
