#include "base/byte_writer.h"
#include "forms/pictures/picture.h"
#include "tests/forms/form_fixture.h"

#include <QPainter>

#include <fstream>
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

/// As it is drawn over a transparent canvas of `size`, by default its own.
QImage Drawn(const CPicture& picture, ColorKey key = {}, PictureLook look = PictureLook::Normal,
             QSize size = {}) {
    QImage canvas(size.isValid() ? size : picture.GetSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0U);
    QPainter painter(&canvas);
    picture.Draw(painter, canvas.rect(), key, look);
    return canvas;
}

bool IsOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
        }
    }
    return true;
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
        const QImage drawn = Drawn(picture);
        EXPECT_TRUE(IsOpaque(drawn));
        EXPECT_TRUE(RgbBytes(drawn) == Convert("- -alpha off -depth 8 rgb:-", file));
        EXPECT_EQ(picture.HasGreyLook(), hasGreyLook);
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
            EXPECT_EQ(loaded, !picture.IsEmpty());
            // Stretched, so that claims of any size are drawn whole.
            (void)Drawn(picture, kRed, PictureLook::Normal, {16, 16});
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
    EXPECT_EQ(picture.GetSize(), QSize(1, 1));
    EXPECT_EQ(RgbBytes(Drawn(picture)), "\xFF\xFF\xFF");

    ASSERT_TRUE(
        picture.Load(Convert("-size 3x2 xc:red -define bmp:subtype=RGB565 -type truecolor bmp:-")));
    EXPECT_EQ(ColorAt(Drawn(picture), {2, 1}), kRed);
    EXPECT_FALSE(picture.HasGreyLook());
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
        EXPECT_EQ(Pixels(Drawn(picture)), pixels) << &file - &cases[0].file;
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
    EXPECT_EQ(Pixels(Drawn(picture)),
              std::vector({black, red, green, white, red, white, green, red, black, green}));
    ASSERT_TRUE(picture.HasGreyLook());
    const std::vector<QRgb> grey = Pixels(Drawn(picture, kWhite, PictureLook::Grey));
    EXPECT_EQ(grey.at(1), qRgb(76, 76, 76));
    EXPECT_EQ(grey.at(2), qRgb(149, 149, 149));
    EXPECT_EQ(qAlpha(grey.at(3)), 0);
}

TEST(Picture, PixelsThatARunLengthFileSkipsHaveTheFirstColour) {
    // 4 x 2 in red and blue: a run of two blue pixels, then the end of the picture.
    const std::string file = Hex("42 4D 42 00 00 00 00 00 00 00 3E 00 00 00 "
                                 "28 00 00 00 04 00 00 00 02 00 00 00 01 00 04 00 02 00 00 00 "
                                 "04 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 "
                                 "00 00 FF 00 FF 00 00 00 02 11 00 01");
    CPicture picture;
    ASSERT_TRUE(picture.Load(file));
    EXPECT_EQ(BoundsOf(Drawn(picture), kBlue), QRect(0, 1, 2, 1));
    EXPECT_EQ(BoundsOf(Drawn(picture), kRed), QRect(0, 0, 4, 2));
}

TEST(Picture, EachLookLeavesTheKeyColourOut) {
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(255, 0, 255));
    CPictureCollection pictures;
    ASSERT_TRUE(pictures.Add(5).Load(ToBmp(source)));
    const CPicture& picture = *pictures.Get(5);

    const QImage keyed = Drawn(picture, kMagenta, PictureLook::Grey);
    EXPECT_EQ(keyed.pixel(0, 0), qRgb(76, 76, 76));
    EXPECT_EQ(qAlpha(keyed.pixel(1, 0)), 0);
    EXPECT_EQ(Drawn(picture, {}, PictureLook::Grey).pixel(1, 0), qRgb(105, 105, 105));
    EXPECT_EQ(Drawn(picture, MakeColorKey(0xFF000000 | kMagenta)).convertToFormat(source.format()),
              source);
    EXPECT_EQ(Drawn(picture, kMagenta, PictureLook::Grey), keyed);

    EXPECT_TRUE(pictures.Add(5).IsEmpty());
    EXPECT_FALSE(pictures.Get(6));
}

/// Where and how a picture is drawn on a grey canvas.
struct Placement {
    QRect target;
    ColorKey key;
    QRect clip;
    QPoint shift;
    /// The canvas's pixels to one of the painter's.
    int pixelRatio = 1;
};

QImage DrawnOn(const CPicture& picture, const Placement& placement, QSize canvasSize = {64, 48}) {
    QImage canvas(canvasSize * placement.pixelRatio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(placement.pixelRatio);
    canvas.fill(qRgb(128, 128, 128));
    QPainter painter(&canvas);
    painter.translate(placement.shift);
    if (!placement.clip.isNull())
        painter.setClipRect(placement.clip);
    picture.Draw(painter, placement.target, placement.key);
    return canvas;
}

TEST(Picture, ARunLengthPictureShowsItsExactPixelsAsItsPlainTwinDoes) {
    const std::string palette4 = PaletteOf(4, {kBlack, kRed, kGreen, kBlue, kWhite});
    const std::string palette8 = PaletteOf(8, {kBlack, kRed, kGreen, kBlue, kWhite});
    const QRgb black = qRgb(0, 0, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 255, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb white = qRgb(255, 255, 255);
    const struct {
        std::string packed, plain;
        /// Top row first; none to leave it to the twin alone.
        std::vector<QRgb> pixels;
    } twins[] = {
        // Bottom up: a repeated pair, then a literal run of five with its padding; a jump within
        // the row; a run that overflows the row's end, then the end of the picture.
        {RunLengthBmp({7, 3}, 4, {kBlack, kRed, kGreen, kBlue, kWhite},
                      Hex("02 12 00 05 34 34 30 00 00 00  00 02 03 00 02 44 00 00  09 31 00 01")),
         HandBuilt(7, 4, 0, palette4, {Hex("31 31 31 30"), Hex("00 04 40"), Hex("12 34 34 30")}),
         {blue,  red,   blue,  red, blue,  red,  blue,  black, black, black, white,
          white, black, black, red, green, blue, white, blue,  white, blue}},
        // A literal run of three with its padding; a jump up a row; an overflowing run, and the
        // data ends without the end of the picture.
        {RunLengthBmp({5, 3}, 8, {kBlack, kRed, kGreen, kBlue, kWhite},
                      Hex("00 03 01 02 03 00 02 04 00 00  01 02 00 02 02 01 03 01")),
         HandBuilt(5, 8, 0, palette8, {Hex("00 00 00 01 01"), Hex("02"), Hex("01 02 03 04 04")}),
         {black, black, black, red, red, green, black, black, black, black, red, green, blue, white,
          white}},
        {Sample("-colors 200 -compress rle bmp3:-"),
         Sample("-colors 200 -compress none bmp3:-"),
         {}},
    };
    for (const auto& [packedFile, plainFile, pixels] : twins) {
        SCOPED_TRACE(&packedFile - &twins[0].packed);
        ASSERT_EQ(packedFile.at(kCompression), packedFile.at(kBitCount) == 8 ? 1 : 2);
        CPicture packed;
        CPicture plain;
        ASSERT_TRUE(packed.Load(packedFile));
        ASSERT_TRUE(plain.Load(plainFile));
        ASSERT_EQ(packed.GetSize(), plain.GetSize());
        if (!pixels.empty()) {
            EXPECT_EQ(Pixels(Drawn(packed)), pixels);
        }
        EXPECT_FALSE(packed.HasGreyLook());

        const QSize size = plain.GetSize();
        const ColorKey key = ColorAt(Drawn(plain), {size.width() / 2, size.height() / 2});
        const Placement placements[] = {
            {QRect({5, 7}, size)},
            {QRect({-3, -2}, size)},
            {{3, 2, 50, 41}},
            {{1, 1, 4, 2}},
            {{0, 0, 61, 5}},
            {{2, 3, 37, 29}, {}, {}, {3, 4}},
            {{-10, -7, 70, 60}, {}, {10, 10, 20, 20}},
            {{3, 2, 50, 41}, key},
            {QRect({-3, -2}, size), key},
            {{3, 2, 50, 41}, {}, {}, {}, 2},
            {{1, 1, 7, 5}, key, {}, {}, 2},
        };
        for (const Placement& placement : placements) {
            SCOPED_TRACE(&placement - placements);
            EXPECT_TRUE(DrawnOn(packed, placement) == DrawnOn(plain, placement));
        }
    }
}

/// The most this process has ever held in memory.
int64_t PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stoll(line.substr(line.find_first_of("0123456789")));
    }
    ADD_FAILURE() << "no VmHWM";
    return 0;
}

/// PeakResidentKb, with the peak first brought down to what is held now, so that what the tests
/// run before in the same process held counts for nothing.
int64_t PeakResidentKbFromNow() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return PeakResidentKb();
}

TEST(Picture, ARunLengthPictureThatClaimsAHugeSizeCostsOnlyWhatIsDrawn) {
    const int64_t before = PeakResidentKbFromNow();
    CPicture picture;
    ASSERT_TRUE(picture.Load(HugeRunLengthBmp()));
    const QSize size = picture.GetSize();
    ASSERT_EQ(size, QSize(4999, 5000));
    const QSize screen(240, 320);

    const QImage bottomLeft = DrawnOn(picture, {QRect({0, 320 - 5000}, size)}, screen);
    EXPECT_EQ(BoundsOf(bottomLeft, kRed), QRect(0, 319, 4, 1));
    EXPECT_EQ(BoundsOf(bottomLeft, kWhite), QRect({0, 0}, screen));
    EXPECT_EQ(BoundsOf(DrawnOn(picture, {QRect({0, 0}, size)}, screen), kBlue), QRect(0, 0, 9, 1));
    const QImage topRight = DrawnOn(picture, {QRect({240 - 4999, 0}, size), kWhite}, screen);
    EXPECT_EQ(BoundsOf(topRight, kGreen), QRect(231, 0, 9, 1));
    EXPECT_EQ(ColorAt(topRight, {100, 100}), Rgb(128, 128, 128));
    const QImage stretched = DrawnOn(picture, {QRect({0, 0}, screen)}, screen);
    EXPECT_EQ(BoundsOf(stretched, kWhite), QRect({0, 0}, screen));

    // Its pixels alone would take 25 MB, and 100 MB in colour.
    EXPECT_LT(PeakResidentKb() - before, 16 * 1024);
}

/// A baseline JPEG with a copy of its frame header just before its end marker.
std::string WithSecondFrame(std::string jpeg) {
    const size_t frame = jpeg.find("\xFF\xC0", 2);
    EXPECT_NE(frame, std::string::npos);
    EXPECT_TRUE(jpeg.ends_with("\xFF\xD9"));
    const size_t length =
        2 + (size_t{uint8_t(jpeg.at(frame + 2))} << 8 | uint8_t(jpeg.at(frame + 3)));
    return jpeg.insert(jpeg.size() - 2, jpeg.substr(frame, length));
}

TEST(Picture, AJpegFailsOnAFatalMarkerAfterItsPixelsButNotOnAHarmlessOne) {
    const std::string good = Sample("jpeg:-");
    CPicture picture;
    ASSERT_TRUE(picture.Load(good));
    const std::string pixels = RgbBytes(Drawn(picture));
    EXPECT_FALSE(picture.Load(WithSecondFrame(good)));
    EXPECT_TRUE(picture.IsEmpty());

    // A comment after the pixels, with the end marker or without it.
    const std::string comment = Hex("FF FE 00 04 6F 6B");
    const std::string body = good.substr(0, good.size() - 2);
    for (const std::string& file : {body + comment + Hex("FF D9"), body + comment}) {
        ASSERT_TRUE(picture.Load(file)) << file.size();
        EXPECT_EQ(RgbBytes(Drawn(picture)), pixels);
    }
}

/// A progressive JPEG whose last scan comes again until it has `scans` of them in all. The same
/// refinement again and again is what a file made to hold the decoder up looks like.
std::string WithScans(const std::string& jpeg, int scans) {
    const std::string_view start = "\xFF\xDA";
    const size_t last = jpeg.rfind(start);
    const std::string scan = jpeg.substr(last, jpeg.size() - 2 - last);
    std::string file = jpeg.substr(0, jpeg.size() - 2);
    int count = 0;
    for (size_t at = file.find(start); at != file.npos; at = file.find(start, at + 1))
        ++count;
    for (; count < scans; ++count)
        file += scan;
    return file + "\xFF\xD9";
}

TEST(Picture, AJpegWithMoreScansThanAnyEncoderWritesIsRefused) {
    const std::string progressive = Sample("-sampling-factor 1x1 -interlace plane jpeg:-");
    CPicture picture;
    ASSERT_TRUE(picture.Load(WithScans(progressive, 64)));
    EXPECT_EQ(picture.GetSize(), QSize(21, 13));
    EXPECT_FALSE(picture.Load(WithScans(progressive, 65)));
    EXPECT_TRUE(picture.IsEmpty());

    // Scans cost by the pixel: the largest pictures have fewer.
    const std::string largest = Convert("-size 5000x5000 xc:white -type truecolor -interlace plane "
                                        "-sampling-factor 1x1 jpeg:-");
    ASSERT_TRUE(picture.Load(WithScans(largest, 16)));
    EXPECT_EQ(picture.GetSize(), QSize(5000, 5000));
    EXPECT_FALSE(picture.Load(WithScans(largest, 17)));
}

TEST(Picture, AJpegTakesItsPictureAndAFewRowsMore) {
    const std::string huge = Convert("-size 5000x5000 xc:white -type truecolor jpeg:-");
    const int64_t before = PeakResidentKbFromNow();
    CPicture picture;
    ASSERT_TRUE(picture.Load(huge));
    EXPECT_EQ(picture.GetSize(), QSize(5000, 5000));
    // The picture itself takes 4 bytes a pixel, some 98 MB.
    EXPECT_LT(PeakResidentKb() - before, 110 * 1024);
}

class PictureForm : public FormTest {
protected:
    /// A picture component that shows the file `path`.
    ComponentProperties& AddFilePicture(const QString& path, const std::string& file) {
        ComponentProperties& picture = Add(ComponentType::Picture, {20, 40, 100, 60});
        picture.pictureSource = PICTURE_SOURCE_FILE;
        picture.pictureFile = path;
        host.files[path] = file;
        return picture;
    }
};

TEST_F(PictureForm, AJpegWithASecondFrameShowsTheNoticeAndItsGoodTwinShows) {
    // Pure black and white survive the compression.
    const std::string good = Convert("-size 100x60 xc:white jpeg:-");
    AddFilePicture(u"\\good.jpg"_s, good);
    host.files[u"\\broken.jpg"_s] = WithSecondFrame(good);
    Open();
    EXPECT_EQ(BoundsOf(Screen(), kWhite), QRect(20, 40, 100, 60));

    Component(0).SetPictureFile(u"\\broken.jpg"_s);
    const QImage screen = Screen();
    EXPECT_TRUE(BoundsOf(screen, kWhite).isNull());
    EXPECT_EQ(BoundsOf(screen.copy(0, 20, 240, 300), kBlack), QRect(20, 20, 100, 60));
}

TEST_F(PictureForm, AHugeRunLengthFileShowsWhatItHoldsWhereTheComponentIs) {
    ComponentProperties& picture = AddFilePicture(u"\\huge.bmp"_s, HugeRunLengthBmp());
    picture.centerOrSpin = false;
    Open();
    EXPECT_EQ(BoundsOf(Screen(), kBlue), QRect(20, 40, 9, 1));
    EXPECT_EQ(BoundsOf(Screen(), kWhite), QRect(20, 40, 100, 60));

    // Its middle, and then all of it in the component's size.
    for (const bool scale : {false, true}) {
        picture.centerOrSpin = true;
        picture.scalePicture = scale;
        picture.keepProportions = false;
        const QImage screen = Screen();
        EXPECT_TRUE(BoundsOf(screen, kBlue).isNull()) << scale;
        EXPECT_EQ(BoundsOf(screen, kWhite), QRect(20, 40, 100, 60)) << scale;
    }
}

} // namespace
} // namespace ks::test
