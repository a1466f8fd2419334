#include "base/byte_writer.h"
#include "forms/pictures/picture.h"
#include "tests/forms/form_fixture.h"

#include <iterator>
#include <random>
#include <sstream>

namespace ks::test {
namespace {

/// ImageMagick's answer to blank-separated arguments.
std::string Convert(const std::string& arguments, std::string_view input = {}) {
    std::istringstream words(arguments);
    std::vector<std::string> command{"convert"};
    command.insert(command.end(), std::istream_iterator<std::string>(words), {});
    const ToolResult result = RunTool(command, {}, input);
    EXPECT_EQ(result.status, 0) << arguments;
    return result.output;
}

/// The odd width leaves padding in every row.
std::string Sample(const std::string& options) {
    return Convert("rose: -resize 21x13! " + options);
}

std::string RgbBytes(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::string bytes;
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgb.scanLine(y)), rgb.width() * 3);
    return bytes;
}

// Offsets in a BMP file.
constexpr size_t kPixelsOffset = 10;
constexpr size_t kHeaderSize = 14;
constexpr size_t kWidth = 18;
constexpr size_t kHeight = 22;
constexpr size_t kBitCount = 28;
constexpr size_t kCompression = 30;
constexpr size_t kImageSize = 34;
constexpr size_t kColorsUsed = 46;

std::string Patched(std::string file, size_t offset, int32_t value) {
    return file.replace(offset, sizeof(value), CByteWriter().Write<int32_t>(value).Bytes());
}

const struct {
    const char* options;
    /// 0 for JPEG.
    int bitCount;
    bool hasGreyLook;
} kFormats[] = {
    {"-monochrome bmp3:-", 1, true},
    {"-colors 16 -compress none bmp3:-", 4, true},
    {"-colors 200 -compress none bmp3:-", 8, true},
    {"-colors 200 -compress none bmp:-", 8, true},
    {"-colors 200 -compress rle bmp3:-", 8, false},
    {"-define bmp:subtype=RGB555 -type truecolor bmp:-", 16, false},
    {"-define bmp:subtype=RGB565 -type truecolor bmp:-", 16, false},
    {"-type truecolor bmp3:-", 24, true},
    {"-alpha set -channel A -evaluate set 50% -define bmp3:alpha=true bmp3:-", 32, true},
    {"-alpha set -channel A -evaluate set 50% bmp:-", 32, false},
    {"-sampling-factor 1x1 -set comment skipped jpeg:-", 0, true},
    {"-sampling-factor 1x1 -interlace plane jpeg:-", 0, true},
    {"-colorspace gray jpeg:-", 0, true},
};

TEST(Picture, DecodesAsImageMagickDoesWhateverFollowsIt) {
    for (const auto& [options, bitCount, hasGreyLook] : kFormats) {
        SCOPED_TRACE(options);
        const std::string file = Sample(options);
        if (bitCount != 0) {
            ASSERT_EQ(file.at(kBitCount), bitCount);
        }
        const std::string archive = "head" + file + "tail";
        CPicture picture;
        ASSERT_TRUE(picture.Load(std::string_view(archive).substr(4)));
        EXPECT_EQ(picture.GetSize(), QSize(21, 13));
        EXPECT_FALSE(picture.GetImage({})->hasAlphaChannel());
        EXPECT_TRUE(RgbBytes(*picture.GetImage({})) ==
                    Convert("- -alpha off -depth 8 rgb:-", file));
        EXPECT_EQ(picture.GetGreyImage({}) != nullptr, hasGreyLook);
    }
}

TEST(Picture, CutFilesFailAndDamagedOnesDoNoHarm) {
    std::minstd_rand random(1);
    for (const auto& format : kFormats) {
        const std::string file = Sample(format.options);
        CPicture picture;
        // A JPEG's end marker holds no pixels.
        for (size_t size = 0; size + 2 < file.size(); size += 1 + size / 50) {
            ASSERT_FALSE(picture.Load(file.substr(0, size))) << format.options << ' ' << size;
            ASSERT_TRUE(picture.IsEmpty());
        }
        for (int round = 0; round < 100; ++round) {
            std::string damaged = file;
            damaged[random() % std::min<size_t>(file.size(), 200)] = static_cast<char>(random());
            const bool loaded = picture.Load(damaged);
            EXPECT_EQ(loaded, picture.GetImage(kRed) != nullptr);
        }
    }
}

TEST(Picture, AHeaderThatLiesIsRefused) {
    const std::string plain = Sample("-colors 200 -compress none bmp3:-");
    const std::string packed = Sample("-colors 200 -compress rle bmp3:-");
    const std::string lies[] = {
        Patched(plain, kPixelsOffset, 13),
        Patched(plain, kPixelsOffset, 60),
        Patched(plain, kPixelsOffset, -1),
        Patched(plain, kHeaderSize, 12),
        Patched(plain, kHeaderSize, 44),
        Patched(plain, kWidth, 0),
        Patched(plain, kWidth, INT32_MAX),
        Patched(plain, kHeight, -13),
        Patched(plain, kHeight, 14),
        Patched(plain, kBitCount, 7),
        Patched(plain, kCompression, 2),
        Patched(plain, kImageSize, 4),
        Patched(plain, kImageSize, -1),
        Patched(plain, kColorsUsed, 257),
        Patched(plain, kColorsUsed, 0x40000001),
        Patched(Patched(packed, kWidth, 16'000), kHeight, 16'000),
        Sample("-colorspace cmyk jpeg:-"),
        Sample("png:-"),
    };
    for (const std::string& file : lies) {
        CPicture picture;
        ASSERT_TRUE(picture.Load(plain));
        EXPECT_FALSE(picture.Load(file)) << &file - lies;
        EXPECT_TRUE(picture.IsEmpty());
    }
}

TEST(Picture, TheSmallestPicturesNeedTheirPaddingAndNoMore) {
    constexpr size_t kHeaders = 54;
    const std::string unsized = Patched(SolidBmp({3, 2}, kRed), kImageSize, 0);
    CPicture picture;
    EXPECT_TRUE(picture.Load(unsized.substr(0, kHeaders + 24)));
    EXPECT_FALSE(picture.Load(unsized.substr(0, kHeaders + 23)));

    ASSERT_TRUE(picture.Load(Convert("-size 1x1 xc:white jpeg:-")));
    EXPECT_EQ(RgbBytes(*picture.GetImage({})), "\xFF\xFF\xFF");
    EXPECT_EQ(picture.GetImage({})->sizeInBytes(), 4);

    ASSERT_TRUE(
        picture.Load(Convert("-size 3x2 xc:red -define bmp:subtype=RGB565 -type truecolor bmp:-")));
    EXPECT_EQ(picture.GetImage({})->pixelColor(2, 1).red(), 255);
    EXPECT_EQ(picture.GetImage({})->pixelColor(2, 1).blue(), 0);
    EXPECT_FALSE(picture.GetGreyImage({}));
}

/// Bottom-up, with a 40-byte header followed by `colors`: a palette, or the masks of red, green
/// and blue. `rows` come top first, each padded here.
std::string HandBuilt(int32_t width, uint16_t bitCount, uint32_t compression,
                      const std::string& colors, const std::vector<std::string>& rows) {
    const auto rowSize = static_cast<size_t>((width * bitCount + 31) / 32 * 4);
    std::string pixels;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        pixels += *row + std::string(rowSize - row->size(), '\0');
    const auto offset = static_cast<uint32_t>(54 + colors.size());
    CByteWriter file;
    file.WriteBytes("BM").Write<uint32_t>(offset + pixels.size()).Write<uint32_t>(0);
    file.Write<uint32_t>(offset).Write<uint32_t>(40).Write<int32_t>(width);
    file.Write<int32_t>(static_cast<int32_t>(rows.size())).Write<uint16_t>(1);
    file.Write<uint16_t>(bitCount).Write<uint32_t>(compression).Write<uint32_t>(0);
    file.WriteBytes(std::string(16, '\0'));
    return file.WriteBytes(colors).WriteBytes(pixels).Take();
}

std::vector<QRgb> Pixels(const QImage& image) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y));
    }
    return pixels;
}

TEST(Picture, NarrowChannelsSpreadOverAByteAndWideOnesKeepTheirTop) {
    constexpr QRgb kWhitePixel = qRgb(255, 255, 255);
    const auto masks = [](uint32_t red, uint32_t green, uint32_t blue) {
        return CByteWriter()
            .Write<uint32_t>(red)
            .Write<uint32_t>(green)
            .Write<uint32_t>(blue)
            .Take();
    };
    const auto words = [](std::initializer_list<uint32_t> values) {
        CByteWriter row;
        for (const uint32_t value : values)
            row.Write<uint32_t>(value);
        return row.Take();
    };
    const struct {
        std::string file;
        std::vector<QRgb> pixels;
    } cases[] = {
        {HandBuilt(2, 32, 3, masks(0x3FF00000, 0xFFC00, 0x3FF),
                   {words({0x3FFFFFFF, 0x20000000}), words({0x000FFC00 | 0x3, 0x7F})}),
         {kWhitePixel, qRgb(128, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 31)}},
        {HandBuilt(2, 32, 3, masks(0xFFE00000, 0x1FFC00, 0x3FF), {words({0xFFFFFFFF, 0x80100200})}),
         {kWhitePixel, qRgb(128, 128, 128)}},
        {HandBuilt(3, 16, 3, masks(0xF800, 0x7E0, 0x1F), {Hex("FF FF 00 F8 1F 00")}),
         {kWhitePixel, qRgb(255, 0, 0), qRgb(0, 0, 255)}},
        {HandBuilt(2, 16, 3, masks(0xF00, 0xF0, 0xF), {Hex("FF 0F 00 08")}),
         {kWhitePixel, qRgb(136, 0, 0)}},
        {HandBuilt(3, 16, 0, {}, {Hex("FF 7F 00 7C 01 00")}),
         {kWhitePixel, qRgb(255, 0, 0), qRgb(0, 0, 8)}},
    };
    for (const auto& [file, pixels] : cases) {
        CPicture picture;
        ASSERT_TRUE(picture.Load(file)) << &file - &cases[0].file;
        EXPECT_EQ(Pixels(*picture.GetImage({})), pixels) << &file - &cases[0].file;
    }
}

TEST(Picture, AFourColourPictureDrawsAndTurnsGrey) {
    // Five pixels a row, so that the last one starts a byte of its own.
    const std::string palette = Hex("00 00 00 00  00 00 FF 00  00 FF 00 00  FF FF FF 00");
    CPicture picture;
    ASSERT_TRUE(picture.Load(HandBuilt(5, 2, 0, palette, {Hex("1B 40"), Hex("E4 80")})));
    const QRgb black = qRgb(0, 0, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 255, 0);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(Pixels(*picture.GetImage({})),
              std::vector({black, red, green, white, red, white, green, red, black, green}));
    ASSERT_TRUE(picture.GetGreyImage(kWhite));
    EXPECT_EQ(Pixels(*picture.GetGreyImage(kWhite)).at(1), qRgb(76, 76, 76));
    EXPECT_EQ(Pixels(*picture.GetGreyImage(kWhite)).at(2), qRgb(149, 149, 149));
}

TEST(Picture, PixelsThatARunLengthFileSkipsHaveTheFirstColour) {
    // 4 x 2 in red and blue: a run of two blue pixels, then the end of the picture.
    const std::string file = Hex("42 4D 42 00 00 00 00 00 00 00 3E 00 00 00 "
                                 "28 00 00 00 04 00 00 00 02 00 00 00 01 00 04 00 02 00 00 00 "
                                 "04 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 "
                                 "00 00 FF 00 FF 00 00 00 02 11 00 01");
    CPicture picture;
    ASSERT_TRUE(picture.Load(file));
    EXPECT_EQ(BoundsOf(*picture.GetImage({}), kBlue), QRect(0, 1, 2, 1));
    EXPECT_EQ(BoundsOf(*picture.GetImage({}), kRed), QRect(0, 0, 4, 2));
}

TEST(Picture, EachLookIsMadeOnceAndLeavesTheKeyColourOut) {
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(255, 0, 255));
    CPictureCollection pictures;
    ASSERT_TRUE(pictures.Add(5).Load(ToBmp(source)));
    const CPicture& picture = *pictures.Get(5);

    const QImage* keyed = picture.GetGreyImage(kMagenta);
    EXPECT_EQ(keyed->pixel(0, 0), qRgb(76, 76, 76));
    EXPECT_EQ(qAlpha(keyed->pixel(1, 0)), 0);
    EXPECT_EQ(picture.GetGreyImage({})->pixel(1, 0), qRgb(105, 105, 105));
    EXPECT_EQ(*picture.GetImage(MakeColorKey(0xFF000000 | kMagenta)), source);
    EXPECT_EQ(picture.GetGreyImage(kMagenta), keyed);

    EXPECT_TRUE(pictures.Add(5).IsEmpty());
    EXPECT_FALSE(pictures.Get(6));
}

} // namespace
} // namespace ks::test
