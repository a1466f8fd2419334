#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The terminal's registry, kept in "registry.ini". A key is a path such as "HKLM\init"; keys and
/// names ignore case. A write makes its key, and is on disk when it answers true. Thread-safe.
///
/// "HKLM\Drivers\Active\01" and the keys after it need no entries: each link "devices/COMn" is
/// one, with "Name" = "COMn:" and a "Key" that tells USB, infrared and plain serial ports apart.
namespace ks::platform::registry {

/// Empty when the value is absent or of another type.
[[nodiscard]] std::optional<QString> ReadText(QStringView key, QStringView name);
[[nodiscard]] std::optional<int32_t> ReadNumber(QStringView key, QStringView name);
[[nodiscard]] std::optional<std::string> ReadBytes(QStringView key, QStringView name);

[[nodiscard]] bool WriteText(QStringView key, QStringView name, QStringView text);
[[nodiscard]] bool WriteNumber(QStringView key, QStringView name, int32_t number);
[[nodiscard]] bool WriteBytes(QStringView key, QStringView name, std::string_view bytes);

/// An absent value counts as deleted.
[[nodiscard]] bool DeleteValue(QStringView key, QStringView name);

[[nodiscard]] QStringList ValueNames(QStringView key);
/// The last steps of the keys just below `key` that hold values: "01" for "HKLM\Drivers\Active".
[[nodiscard]] QStringList SubkeyNames(QStringView key);

} // namespace ks::platform::registry
