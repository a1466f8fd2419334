#include "forms/pictures/run_length_image.h"

#include "base/byte_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace ks {
namespace {

/// The pixels that one instruction puts into a row: `count` of them from (x, y), where y counts
/// the rows from the bottom. Some may lie beyond the row's end; they are not drawn.
struct Span {
    [[nodiscard]] uint8_t IndexAt(int64_t i, int bitCount) const {
        if (literal == nullptr)
            return fill.at(i % 2);
        if (bitCount == 8)
            return literal[i];
        // The leftmost pixel is in the high half of a byte.
        const uint8_t pair = literal[i / 2];
        return i % 2 != 0 ? pair & 0xF : pair >> 4;
    }

    int64_t x = 0;
    int64_t y = 0;
    int64_t count = 0;
    /// Null for a repeated run, whose pixels alternate between the two entries of `fill`.
    const uint8_t* literal = nullptr;
    std::array<uint8_t, 2> fill{};
};

constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfPicture = 1;
constexpr uint8_t kDelta = 2;

/// Calls `onSpan` for the instructions in file order: rows from the bottom up, and left to right
/// within a row. False when an instruction is cut short.
template <typename OnSpan>
bool Walk(std::string_view runs, int bitCount, QSize size, const OnSpan& onSpan) {
    CByteReader reader(runs);
    int64_t x = 0;
    int64_t y = 0;
    while (y < size.height() && !reader.AtEnd()) {
        const auto count = reader.Read<uint8_t>();
        const auto code = reader.Read<uint8_t>();
        if (!reader.Ok())
            return false;
        if (count != 0) {
            Span span{.x = x, .y = y, .count = count};
            span.fill = bitCount == 8
                            ? std::array{code, code}
                            : std::array<uint8_t, 2>{uint8_t(code >> 4), uint8_t(code & 0xF)};
            onSpan(span);
            x += count;
        } else if (code == kEndOfLine) {
            x = 0;
            ++y;
        } else if (code == kEndOfPicture) {
            return true;
        } else if (code == kDelta) {
            x += reader.Read<uint8_t>();
            y += reader.Read<uint8_t>();
            if (!reader.Ok())
                return false;
        } else {
            const size_t bytes = bitCount == 8 ? code : (code + 1U) / 2;
            const std::string_view literal = reader.ReadBytes(bytes);
            if (!reader.Ok())
                return false;
            // A literal run ends on a 16-bit boundary; the last one may lack its padding.
            reader.Skip(std::min(bytes % 2, reader.Remaining()));
            onSpan(Span{.x = x,
                        .y = y,
                        .count = code,
                        .literal = reinterpret_cast<const uint8_t*>(literal.data())});
            x += code;
        }
    }
    return true;
}

/// For each pixel drawn from `first` on, the source pixel that QPainter's raster engine takes for
/// it when it stretches `sourceSize` pixels over `targetSize`: steps in 16.16 fixed point from
/// the centre of the first pixel drawn. Wider steps than it allows, which it would overflow, stay
/// exact here.
std::vector<int> SourcePositions(int first, int count, int targetStart, int targetSize,
                                 int sourceSize) {
    constexpr double kOne = 65536;
    const double scale = static_cast<double>(sourceSize) / targetSize;
    const auto step = static_cast<int64_t>(kOne * scale);
    auto position = static_cast<int64_t>(std::ceil((first + 0.5 - targetStart) * scale * kOne)) - 1;
    std::vector<int> positions(static_cast<size_t>(count));
    for (int& source : positions) {
        source = static_cast<int>(std::clamp<int64_t>(position >> 16, 0, sourceSize - 1));
        position += step;
    }
    return positions;
}

} // namespace

std::optional<CRunLengthImage> CRunLengthImage::Make(QSize size, int bitCount,
                                                     const Palette& palette, std::string runs) {
    if (!Walk(runs, bitCount, size, [](const Span&) {}))
        return std::nullopt;
    return CRunLengthImage(size, bitCount, palette, std::move(runs));
}

QImage CRunLengthImage::Sample(const QRect& target, const QRect& visible, ColorKey key) const {
    QImage image(visible.size(), key ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull() || target.isEmpty())
        return image;
    Palette colors{};
    std::transform(m_palette.begin(), m_palette.end(), colors.begin(), [key](QRgb color) {
        const ColorRef rgb = Rgb(qRed(color), qGreen(color), qBlue(color));
        return rgb == key ? 0 : qRgb(qRed(color), qGreen(color), qBlue(color));
    });
    image.fill(colors[0]);

    const std::vector<int> columns = SourcePositions(visible.left(), visible.width(), target.left(),
                                                     target.width(), m_size.width());
    const std::vector<int> rows = SourcePositions(visible.top(), visible.height(), target.top(),
                                                  target.height(), m_size.height());
    // Both lists ascend, so each span meets a range of them.
    (void)Walk(m_runs, m_bitCount, m_size, [&](const Span& span) {
        const auto top = static_cast<int>(m_size.height() - 1 - span.y);
        const auto row = std::lower_bound(rows.begin(), rows.end(), top);
        if (row == rows.end() || *row != top)
            return;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(row - rows.begin())));
        const auto first = std::lower_bound(columns.begin(), columns.end(), span.x);
        const auto end = std::lower_bound(first, columns.end(), span.x + span.count);
        for (auto column = first; column != end; ++column)
            line[column - columns.begin()] = colors.at(span.IndexAt(*column - span.x, m_bitCount));
    });
    // A source row drawn several times was filled only where it is drawn first.
    for (size_t y = 1; y < rows.size(); ++y) {
        if (rows[y] == rows[y - 1])
            std::memcpy(image.scanLine(static_cast<int>(y)),
                        image.scanLine(static_cast<int>(y - 1)),
                        static_cast<size_t>(image.bytesPerLine()));
    }
    return image;
}

} // namespace ks
