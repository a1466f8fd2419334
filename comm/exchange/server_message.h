#pragma once

#include <cstdint>
#include <string>

namespace ks {

/// What the PC said when it last ended an exchange.
struct ServerMessage {
    uint32_t number = 0;
    /// Windows-1251.
    std::string text;
};

} // namespace ks
