#include "tools/builder/config_file.h"

#include "tools/builder/words.h"

namespace ks::builder {
namespace {

constexpr size_t kVersionOffset = 78;
constexpr uint32_t kBitmapHeadersSize = 54;
constexpr uint32_t kBitmapInfoSize = 40;
constexpr uint32_t kOnePlaneOf24Bits = 1 | 24 << 16;

uint32_t SizeOf(const std::string& bytes) {
    return static_cast<uint32_t>(bytes.size());
}

/// Four digits and their terminator.
std::string NumberField(int number) {
    std::string field = std::to_string(number).substr(0, 4);
    field.resize(5);
    return field;
}

} // namespace

std::string LittleEndian(const std::vector<uint32_t>& numbers) {
    std::string bytes;
    for (const uint32_t number : numbers) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(number >> shift);
    }
    return bytes;
}

std::string ConfigFile::Bytes() const {
    const std::string unused(2, '\0');
    const auto sections = {&objects,  &strings,    &pictures, &reserved,
                           &formulas, &procedures, &variables};

    std::string bytes = unused + NumberField(model) + NumberField(compileVersion) + unused;
    for (const std::string* section : sections)
        bytes += LittleEndian({SizeOf(*section)});
    bytes.resize(kVersionOffset);
    bytes += LittleEndian({version.begin(), version.end()});
    for (const std::string* section : sections)
        bytes += *section;
    return bytes;
}

std::string Bitmap(int width, int height, const std::function<uint32_t(int x, int y)>& colorAt) {
    std::string pixels;
    for (int y = height - 1; y >= 0; --y) {
        // Swapping red and blue is its own inverse, and gives a bitmap's order.
        for (int x = 0; x < width; ++x)
            pixels += LittleEndian({Color(colorAt(x, y))}).substr(0, 3);
        pixels.resize((pixels.size() + 3) / 4 * 4);
    }
    return "BM" + LittleEndian({kBitmapHeadersSize + SizeOf(pixels), 0, kBitmapHeadersSize}) +
           LittleEndian({kBitmapInfoSize, static_cast<uint32_t>(width),
                         static_cast<uint32_t>(height), kOnePlaneOf24Bits, 0, SizeOf(pixels), 0, 0,
                         0, 0}) +
           pixels;
}

std::string Bitmap(int width, int height, uint32_t color) {
    return Bitmap(width, height, [color](int, int) { return color; });
}

} // namespace ks::builder
