#include "base/byte_reader.h"
#include "forms/pictures/decoders.h"

#include <bit>
#include <memory>
#include <string>
#include <utility>

namespace ks {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr size_t kPaletteEntrySize = 4;
constexpr size_t kColorMasksSize = 12;

enum class Compression : uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct Bitmap {
    [[nodiscard]] bool IsPacked() const {
        return compression == Compression::Rle8 || compression == Compression::Rle4;
    }

    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    Compression compression = Compression::None;
    /// The palette with all its entries, or the masks of the three colours.
    std::string colors;
    std::string_view pixels;
};

/// With its padding to whole 32-bit words.
size_t RowSize(const Bitmap& bitmap) {
    return static_cast<size_t>((int64_t{bitmap.width} * bitmap.bitCount + 31) / 32 * 4);
}

bool HasValidLayout(const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        int64_t{bitmap.width} * bitmap.height > kMaxPicturePixels)
        return false;
    const int bits = bitmap.bitCount;
    switch (bitmap.compression) {
    case Compression::None:
        return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
               bits == 32;
    case Compression::Rle8: return bits == 8;
    case Compression::Rle4: return bits == 4;
    case Compression::BitFields: return bits == 16 || bits == 32;
    }
    return false;
}

/// `info` stands behind the fields that every header has.
std::string ReadColors(CByteReader& info, const Bitmap& bitmap, uint32_t headerSize,
                       uint32_t colorsUsed) {
    if (bitmap.compression == Compression::BitFields)
        return std::string(info.ReadBytes(kColorMasksSize));
    if (bitmap.bitCount > 8)
        return {};
    const size_t allColors = size_t{1} << bitmap.bitCount;
    info.Seek(headerSize);
    std::string palette(info.ReadBytes((colorsUsed ? colorsUsed : allColors) * kPaletteEntrySize));
    palette.resize(allColors * kPaletteEntrySize);
    return palette;
}

std::optional<Bitmap> ReadBitmap(std::string_view bytes) {
    CByteReader file(bytes);
    file.Skip(kFileHeaderSize - sizeof(uint32_t));
    const auto pixelsOffset = file.Read<uint32_t>();
    if (pixelsOffset < kFileHeaderSize)
        return std::nullopt;
    CByteReader info(file.ReadBytes(pixelsOffset - kFileHeaderSize));

    Bitmap bitmap;
    const auto headerSize = info.Read<uint32_t>();
    bitmap.width = info.Read<int32_t>();
    bitmap.height = info.Read<int32_t>();
    info.Skip(sizeof(uint16_t)); // Planes.
    bitmap.bitCount = info.Read<uint16_t>();
    bitmap.compression = static_cast<Compression>(info.Read<uint32_t>());
    const auto statedSize = info.Read<uint32_t>();
    info.Skip(2 * sizeof(int32_t)); // Resolution.
    const auto colorsUsed = info.Read<uint32_t>();
    info.Skip(sizeof(uint32_t)); // Important colours.
    if (headerSize < kInfoHeaderSize || !HasValidLayout(bitmap))
        return std::nullopt;
    bitmap.colors = ReadColors(info, bitmap, headerSize, colorsUsed);

    const auto plainSize = RowSize(bitmap) * static_cast<size_t>(bitmap.height);
    bitmap.pixels = file.ReadBytes(statedSize ? statedSize : plainSize);
    if (!file.Ok() || !info.Ok() || (!bitmap.IsPacked() && bitmap.pixels.size() < plainSize))
        return std::nullopt;
    return bitmap;
}

/// One colour of a pixel that is a 16- or 32-bit word.
class CChannel {
public:
    explicit CChannel(uint32_t mask)
        : m_mask(mask), m_shift(mask ? std::countr_zero(mask) : 0),
          m_bits(mask ? std::bit_width(mask >> m_shift) : 0) {}

    /// A narrow channel is spread over 8 bits by repeating it, so that all ones give 255; a wide
    /// one keeps its top 8 bits.
    [[nodiscard]] uint32_t operator()(uint32_t pixel) const {
        constexpr int kBits = 8;
        const uint32_t value = (pixel & m_mask) >> m_shift;
        if (m_bits >= kBits)
            return value >> (m_bits - kBits);
        if (m_bits == 0)
            return 0;
        uint32_t spread = 0;
        int filled = 0;
        for (; filled < kBits; filled += m_bits)
            spread = spread << m_bits | value;
        return spread >> (filled - kBits);
    }

private:
    uint32_t m_mask;
    int m_shift;
    int m_bits;
};

struct Channels {
    CChannel red, green, blue;
};

Channels ChannelsOf(const Bitmap& bitmap) {
    if (bitmap.compression == Compression::BitFields) {
        CByteReader masks(bitmap.colors);
        const auto red = masks.Read<uint32_t>();
        const auto green = masks.Read<uint32_t>();
        return {CChannel(red), CChannel(green), CChannel(masks.Read<uint32_t>())};
    }
    if (bitmap.bitCount == 16)
        return {CChannel(0x7C00), CChannel(0x03E0), CChannel(0x001F)};
    return {CChannel(0xFF0000), CChannel(0xFF00), CChannel(0xFF)};
}

using Palette = CRunLengthImage::Palette;

Palette PaletteOf(const Bitmap& bitmap) {
    Palette palette{};
    if (bitmap.bitCount > 8)
        return palette;
    CByteReader entries(bitmap.colors);
    for (QRgb& color : palette) {
        if (entries.Remaining() < kPaletteEntrySize)
            break;
        const auto blue = entries.Read<uint8_t>();
        const auto green = entries.Read<uint8_t>();
        color = qRgb(entries.Read<uint8_t>(), green, blue);
        entries.Skip(1);
    }
    return palette;
}

void DecodeRow(const Bitmap& bitmap, const uint8_t* row, QRgb* out, const Palette& palette,
               const Channels& channels) {
    const int bits = bitmap.bitCount;
    const int width = bitmap.width;
    if (bits <= 8) {
        // The leftmost pixel is in the highest bits of a byte.
        const unsigned mask = (1U << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            out[x] = palette[(row[bit / 8] >> (8 - bits - bit % 8)) & mask];
        }
    } else if (bits == 24) {
        for (int x = 0; x < width; ++x, row += 3)
            out[x] = qRgb(row[2], row[1], row[0]);
    } else {
        const int size = bits / 8;
        for (int x = 0; x < width; ++x, row += size) {
            uint32_t pixel = 0;
            for (int i = size - 1; i >= 0; --i)
                pixel = pixel << 8 | row[i];
            out[x] =
                qRgb(static_cast<int>(channels.red(pixel)), static_cast<int>(channels.green(pixel)),
                     static_cast<int>(channels.blue(pixel)));
        }
    }
}

/// Bottom-up rows of palette indexes, colours or words of bit fields.
QImage DecodePlain(const Bitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const Palette palette = PaletteOf(bitmap);
    const Channels channels = ChannelsOf(bitmap);
    const size_t rowSize = RowSize(bitmap);
    const auto* bottom = reinterpret_cast<const uint8_t*>(bitmap.pixels.data());
    for (int y = 0; y < bitmap.height; ++y) {
        const uint8_t* row = bottom + static_cast<size_t>(bitmap.height - 1 - y) * rowSize;
        DecodeRow(bitmap, row, reinterpret_cast<QRgb*>(image.scanLine(y)), palette, channels);
    }
    return image;
}

} // namespace

std::optional<DecodedPicture> LoadBmp(std::string_view bytes) {
    const std::optional<Bitmap> bitmap = ReadBitmap(bytes);
    if (!bitmap)
        return std::nullopt;
    if (bitmap->IsPacked()) {
        std::optional<CRunLengthImage> runs =
            CRunLengthImage::Make({bitmap->width, bitmap->height}, bitmap->bitCount,
                                  PaletteOf(*bitmap), std::string(bitmap->pixels));
        if (!runs)
            return std::nullopt;
        return DecodedPicture{.runs = std::make_shared<const CRunLengthImage>(std::move(*runs)),
                              .hasGreyLook = false};
    }
    QImage image = DecodePlain(*bitmap);
    if (image.isNull())
        return std::nullopt;
    return DecodedPicture{.image = std::move(image),
                          .hasGreyLook =
                              bitmap->compression == Compression::None && bitmap->bitCount != 16};
}

} // namespace ks
