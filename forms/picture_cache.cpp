#include "forms/picture_cache.h"

#include <QPaintEngine>

namespace ks {

std::optional<QImage::Format> PaintedImageFormat(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    return static_cast<const QImage*>(device)->format();
}

QImage DrawOpaquePicture(QSize size, qreal ratio, QImage::Format format, Coverage coverage,
                         const std::function<void(QPainter&)>& draw, QImage spare) {
    if (size.isEmpty())
        return {};
    // Where the coverage is unknown, a transparent picture shows what the drawing leaves out.
    const QImage::Format drawnFormat =
        coverage == Coverage::Whole ? format : QImage::Format_ARGB32_Premultiplied;
    const QSize pixels = size * ratio;
    QImage picture = spare.size() == pixels && spare.format() == drawnFormat
                         ? std::move(spare)
                         : QImage(pixels, drawnFormat);
    picture.setDevicePixelRatio(ratio);
    if (coverage == Coverage::Unknown)
        picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        draw(painter);
    }
    if (coverage == Coverage::Whole)
        return picture;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (!std::all_of(line, line + picture.width(),
                         [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return {};
    }
    return picture.convertToFormat(format);
}

} // namespace ks
