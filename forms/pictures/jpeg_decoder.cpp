#include "forms/pictures/decoders.h"

#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // The library's header needs FILE.
#include <utility>

#include <jpeglib.h>

namespace ks {
namespace {

/// Serves bytes from memory. The library's own source invents an end marker when they run out,
/// and so would pass a cut file as a whole one.
jpeg_source_mgr MakeSource(std::string_view bytes) {
    return {
        .next_input_byte = reinterpret_cast<const JOCTET*>(bytes.data()),
        .bytes_in_buffer = bytes.size(),
        .init_source = [](j_decompress_ptr) {},
        .fill_input_buffer = [](j_decompress_ptr) -> boolean { return FALSE; },
        .skip_input_data =
            [](j_decompress_ptr decoder, long count) {
                jpeg_source_mgr& source = *decoder->src;
                const size_t skipped =
                    std::min<size_t>(std::max(count, 0L), source.bytes_in_buffer);
                source.next_input_byte += skipped;
                source.bytes_in_buffer -= skipped;
            },
        .resync_to_restart = jpeg_resync_to_restart,
        .term_source = [](j_decompress_ptr) {},
    };
}

/// Each scan costs a pass over every block of the picture, up to some tens of milliseconds at the
/// largest size, so a small file that repeats one scan could hold the screen for seconds. Real
/// encoders write a few dozen scans at most, and the usual progressive script has 10. So a
/// picture may have as many scans as 16 passes over the largest picture take, 16 to 64: at the
/// largest size a refused file costs about as much as a picture of twice the usual scans.
constexpr int64_t kScanPixelBudget = 16 * kMaxPicturePixels;
constexpr int64_t kFewestScans = 16;
constexpr int64_t kMostScans = 64;

int64_t ScanLimit(j_decompress_ptr decoder) {
    const int64_t pixels =
        std::max<int64_t>(int64_t{decoder->image_width} * decoder->image_height, 1);
    return std::clamp(kScanPixelBudget / pixels, kFewestScans, kMostScans);
}

/// Qt's RGB32 is the word 0xffRRGGBB, so its bytes run B G R X on a little-endian machine.
constexpr J_COLOR_SPACE kRgb32Order =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

[[noreturn]] void Fail(j_common_ptr decoder) {
    std::longjmp(*static_cast<std::jmp_buf*>(decoder->client_data), 1);
}

class CJpegDecoder {
public:
    explicit CJpegDecoder(std::string_view bytes) : m_source(MakeSource(bytes)) {
        m_decoder.err = jpeg_std_error(&m_errors);
        m_decoder.client_data = &m_failure;
        m_errors.output_message = [](j_common_ptr) {};
        m_errors.error_exit = Fail;
        // The library calls this between the rows of every scan, while it reads them in.
        m_progress.progress_monitor = [](j_common_ptr decoder) {
            const auto decompressor = reinterpret_cast<j_decompress_ptr>(decoder);
            if (decompressor->input_scan_number > ScanLimit(decompressor))
                Fail(decoder);
        };
    }
    CJpegDecoder(const CJpegDecoder&) = delete;
    CJpegDecoder& operator=(const CJpegDecoder&) = delete;
    ~CJpegDecoder() { jpeg_destroy_decompress(&m_decoder); }

    /// A failure jumps back here, so no object with a destructor may live across a library call.
    bool Decode(QImage& image) {
        if (setjmp(m_failure) != 0)
            return false;
        jpeg_create_decompress(&m_decoder);
        m_decoder.src = &m_source;
        m_decoder.progress = &m_progress;
        if (jpeg_read_header(&m_decoder, TRUE) != JPEG_HEADER_OK ||
            int64_t{m_decoder.image_width} * m_decoder.image_height > kMaxPicturePixels)
            return false;
        // The rows go straight into the picture that is kept. The library makes them of grey
        // too, and refuses to make them of CMYK.
        m_decoder.out_color_space = kRgb32Order;
        if (!jpeg_start_decompress(&m_decoder))
            return false;

        image = QImage(static_cast<int>(m_decoder.output_width),
                       static_cast<int>(m_decoder.output_height), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            JSAMPROW row = image.scanLine(y);
            if (jpeg_read_scanlines(&m_decoder, &row, 1) != 1)
                return false;
        }
        // What follows the pixels may still be fatal, such as a second frame header. Should the
        // data end before the end marker, the library suspends here instead: the pixels are all
        // in by then, so they are kept.
        (void)jpeg_finish_decompress(&m_decoder);
        return !image.isNull();
    }

private:
    jpeg_decompress_struct m_decoder{};
    jpeg_error_mgr m_errors{};
    jpeg_progress_mgr m_progress{};
    jpeg_source_mgr m_source;
    std::jmp_buf m_failure{};
};

} // namespace

std::optional<DecodedPicture> LoadJpeg(std::string_view bytes) {
    QImage image;
    if (!CJpegDecoder(bytes).Decode(image))
        return std::nullopt;
    return DecodedPicture{std::move(image)};
}

} // namespace ks
