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
    EXPECT_GE(picture.GetImage({})->pixelColor(2, 1).red(), 248);
    EXPECT_EQ(picture.GetImage({})->pixelColor(2, 1).blue(), 0);
    EXPECT_FALSE(picture.GetGreyImage({}));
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
