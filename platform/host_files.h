#pragma once

#include "platform/errors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Files by their host paths, for the platform layer's own use.
namespace ks::platform {

/// The names in a folder, without "." and "..", in byte order.
[[nodiscard]] std::vector<std::string> ListHostFolder(const std::string& folder);

/// Empty when the file cannot be read to its end.
[[nodiscard]] std::optional<std::string> ReadHostFile(const std::string& path);

/// Atomic and durable. Only the owner may read the file.
[[nodiscard]] SystemError ReplaceHostFile(const std::string& path, std::string_view bytes);

[[nodiscard]] SystemError WriteAll(int descriptor, std::string_view bytes);

/// Makes the creation or renaming of this file survive a power cut.
void FlushFolderOf(const std::string& path);

[[nodiscard]] std::string HostFolderOf(const std::string& path);

/// Where a file is written before it replaces `path`: the same place each time, so that what a
/// power cut leaves there is swept away by the next attempt.
[[nodiscard]] std::string TemporaryPathFor(const std::string& path);
[[nodiscard]] bool IsTemporaryName(std::string_view name);

} // namespace ks::platform
