#pragma once

#include "script/config/config_error.h"
#include "script/config/config_version.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

/// The frame of a configuration file: its header and where its sections lie.
namespace ks {

namespace platform {
class CFile;
}
struct CommonSettings;

inline constexpr int CONFIG_PREFIX_SIZE = 28;
inline constexpr int CONFIG_HEADER_SIZE = 94;
inline constexpr int CONFIG_COMPILE_VERSION = 37;

/// In file order.
enum class ConfigSection { Objects, Strings, Pictures, Reserved, Formulas, Procedures, Variables };

struct FileRange {
    int64_t offset = 0;
    int64_t size = 0;

    [[nodiscard]] int64_t End() const { return offset + size; }
};

struct ConfigHeader {
    ConfigVersion version;
    /// As the header claims them; only VerifyConfigFile tells whether the file agrees.
    std::array<FileRange, 7> sections;
    /// Only a protected file has one.
    std::optional<std::string> digest;

    [[nodiscard]] FileRange Section(ConfigSection section) const {
        return sections[static_cast<size_t>(section)];
    }
};

/// Of a plain or a protected file. Refuses one made for another model or by another compiler.
[[nodiscard]] ConfigFailure ReadConfigHeader(platform::CFile& file, ConfigHeader& header);

/// Checks that the file is whole: the digest of a protected one, and the sizes of the sections.
[[nodiscard]] ConfigFailure VerifyConfigFile(platform::CFile& file, const ConfigHeader& header,
                                             const CommonSettings& settings);

/// Empty unless all of the range can be read.
[[nodiscard]] std::optional<std::string> ReadFileRange(platform::CFile& file, FileRange range);

} // namespace ks
