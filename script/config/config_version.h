#pragma once

#include <compare>
#include <cstdint>

namespace ks {

/// The version that a configuration's author gave it. The greater one is the newer.
struct ConfigVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t release = 0;
    int32_t build = 0;

    auto operator<=>(const ConfigVersion&) const = default;
};

} // namespace ks
