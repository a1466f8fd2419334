#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace ks::builder {

/// A plain "Config" file as its header's fields and its sections' bytes. A test that needs a
/// damaged file changes them; the sizes in the header always match.
struct ConfigFile {
    int model = 3000;
    int compileVersion = 37;
    /// Major, minor, release, build.
    std::array<int, 4> version{1, 0, 0, 0};

    std::string objects;
    std::string strings;
    std::string pictures;
    std::string reserved;
    std::string formulas;
    std::string procedures;
    std::string variables;

    [[nodiscard]] std::string Bytes() const;
};

/// A 24-bit BMP file; `colorAt` gives a Color for each pixel, counted from the top left.
[[nodiscard]] std::string Bitmap(int width, int height,
                                 const std::function<uint32_t(int x, int y)>& colorAt);
[[nodiscard]] std::string Bitmap(int width, int height, uint32_t color);

} // namespace ks::builder
