#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

/// The terminal folder, and the mapping of the terminal's paths into it. Thread-safe.
namespace ks::platform {

/// The program's own path, as the terminal sees it.
inline constexpr QStringView kModulePath = u"\\KS\\KS.exe";

/// Makes a host folder this process's terminal and creates its missing subfolders. Without this
/// call, or after one with an empty text, the terminal is $KS_ROOT, else $XDG_DATA_HOME/ks.
void SetTerminalFolder(const std::string& hostFolder);

/// The host path of the terminal folder, or of an entry in it such as "devices/scanner".
[[nodiscard]] std::string TerminalFolder(std::string_view entry = {});

/// The host path (UTF-8) of a terminal path, which need not exist. Case is ignored, "/" is "\",
/// a relative path starts at the root, and ".." stops at the root or at the share.
/// Empty for a path that can name nothing: no text, a zero character, a share without a name.
[[nodiscard]] std::string ToHostPath(QStringView path);

/// True when the path starts with two separators, so names a share or something on one.
[[nodiscard]] bool IsSharePath(QStringView path);

/// Whether the share of "\\server\share\..." is there.
[[nodiscard]] bool ShareExists(QStringView path);

/// Random bytes made on first use and kept, as hexadecimal text, for the terminal's life.
/// Empty when they cannot be kept or their file is damaged.
[[nodiscard]] std::optional<std::array<uint8_t, 8>> DeviceIdentifier();
[[nodiscard]] std::optional<std::array<uint8_t, 32>> SecretKey();

} // namespace ks::platform
