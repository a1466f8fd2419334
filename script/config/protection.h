#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ks {

namespace platform {
class CFile;
}
struct CommonSettings;

/// The digest and the cipher of protected configuration files, with the secrets that the terminal
/// shares with the compiler. MD5 and RC4 are what the format prescribes; use them for nothing else.
class CConfigProtection {
public:
    /// Empty while either secret is unset or malformed.
    [[nodiscard]] static std::optional<CConfigProtection>
    FromSettings(const CommonSettings& settings);

    /// The 16 bytes for the file from its position to its end; empty when it cannot be read.
    [[nodiscard]] std::optional<std::string> ComputeFileDigest(platform::CFile& file) const;

    void DecipherObjectSection(std::span<char> bytes) const;

private:
    CConfigProtection() = default;

    std::array<uint32_t, 4> m_digestStart{};
    std::array<uint8_t, 16> m_key{};
};

} // namespace ks
