#pragma once

#include <random>
#include <string>

namespace ks::test {

/// Bytes of every value, without a pattern that would hide a lost or repeated block. The same on
/// every run.
inline std::string SampleBytes(size_t count) {
    std::minstd_rand generator;
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() >> 8);
    return bytes;
}

} // namespace ks::test
