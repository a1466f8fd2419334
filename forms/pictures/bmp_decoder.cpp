#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "forms/pictures/decoders.h"

#include <QBuffer>
#include <QImageReader>

#include <string>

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

bool HasValidLayout(const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        int64_t{bitmap.width} * bitmap.height > kMaxPicturePixels)
        return false;
    const int bits = bitmap.bitCount;
    switch (bitmap.compression) {
    case Compression::None:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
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

    const int64_t stride = (int64_t{bitmap.width} * bitmap.bitCount + 31) / 32 * 4;
    const auto plainSize = static_cast<size_t>(stride * bitmap.height);
    bitmap.pixels = file.ReadBytes(statedSize ? statedSize : plainSize);
    if (!file.Ok() || !info.Ok() || (!bitmap.IsPacked() && bitmap.pixels.size() < plainSize))
        return std::nullopt;
    return bitmap;
}

/// A file with nothing in it but what has been checked. The short header also has no alpha.
std::string Rebuild(const Bitmap& bitmap) {
    const auto pixelsOffset =
        static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + bitmap.colors.size());
    const auto pixelsSize = static_cast<uint32_t>(bitmap.pixels.size());
    CByteWriter file;
    file.WriteBytes("BM").Write<uint32_t>(pixelsOffset + pixelsSize).Write<uint32_t>(0);
    file.Write<uint32_t>(pixelsOffset).Write<uint32_t>(kInfoHeaderSize);
    file.Write<int32_t>(bitmap.width).Write<int32_t>(bitmap.height);
    file.Write<uint16_t>(1).Write<uint16_t>(bitmap.bitCount);
    file.Write<uint32_t>(static_cast<uint32_t>(bitmap.compression)).Write<uint32_t>(pixelsSize);
    file.WriteBytes(std::string(kFileHeaderSize + kInfoHeaderSize - file.Size(), '\0'));
    return file.WriteBytes(bitmap.colors).WriteBytes(bitmap.pixels).Take();
}

} // namespace

std::optional<DecodedPicture> LoadBmp(std::string_view bytes) {
    const std::optional<Bitmap> bitmap = ReadBitmap(bytes);
    if (!bitmap)
        return std::nullopt;
    QImage image;
    if (bitmap->IsPacked()) {
        // Runs may skip pixels. Qt reads into an image that fits, but does not clear a new one.
        image = QImage(bitmap->width, bitmap->height, QImage::Format_Indexed8);
        image.fill(0U);
    }
    QBuffer file;
    file.setData(QByteArray::fromStdString(Rebuild(*bitmap)));
    if (!QImageReader(&file, "BMP").read(&image))
        return std::nullopt;
    image.convertTo(QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    return DecodedPicture{image,
                          bitmap->compression == Compression::None && bitmap->bitCount != 16};
}

} // namespace ks
