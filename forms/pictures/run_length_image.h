#pragma once

#include "forms/pictures/picture.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ks {

/// A run-length bitmap, kept as its file holds it. A few such bytes can claim a picture of any
/// size, so pixels are made only for the part of it that is drawn: what it costs follows its data
/// and the area drawn, never the size it claims.
class CRunLengthImage {
public:
    using Palette = std::array<QRgb, 256>;

    /// `runs` are the instructions of 8 or 4 bits a pixel. Nothing when one of them is cut short;
    /// what follows the end of the picture, or its top row, is ignored.
    [[nodiscard]] static std::optional<CRunLengthImage>
    Make(QSize size, int bitCount, const Palette& palette, std::string runs);

    [[nodiscard]] QSize GetSize() const { return m_size; }

    /// The part `visible` of the picture stretched over `target`, sampled as QPainter samples
    /// a picture that it stretches; pixels of the key colour are transparent. Pixels that the
    /// instructions skip have the first colour of the palette.
    [[nodiscard]] QImage Sample(const QRect& target, const QRect& visible, ColorKey key) const;

private:
    CRunLengthImage(QSize size, int bitCount, const Palette& palette, std::string runs)
        : m_size(size), m_bitCount(bitCount), m_palette(palette), m_runs(std::move(runs)) {}

    QSize m_size;
    int m_bitCount;
    Palette m_palette;
    std::string m_runs;
};

} // namespace ks
