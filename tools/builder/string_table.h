#pragma once

#include "tools/builder/words.h"

#include <string>
#include <unordered_map>

namespace ks::builder {

/// Collects the string section while the other sections are turned into bytes.
class CStringTable {
public:
    /// Throws std::invalid_argument for a text that Windows-1251 cannot hold.
    [[nodiscard]] std::string Encode(const Words& words);
    [[nodiscard]] const std::string& Bytes() const { return m_bytes; }

private:
    uint32_t Reference(const std::string& text);

    std::string m_bytes;
    std::unordered_map<std::string, uint32_t> m_offsets;
};

} // namespace ks::builder
