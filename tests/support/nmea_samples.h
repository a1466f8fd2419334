#pragma once

#include <string_view>

namespace ks::test {

/// A position, and the sentence that makes it a fix: 48.1173 north, 11.516667 east.
inline constexpr std::string_view kNmeaPosition =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
inline constexpr std::string_view kNmeaFix = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n";

} // namespace ks::test
