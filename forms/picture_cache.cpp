#include "forms/picture_cache.h"

#include <QPaintEngine>

#include <cmath>
#include <cstring>

namespace ks {

std::optional<QImage::Format> PaintedImageFormat(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    return static_cast<const QImage*>(device)->format();
}

std::optional<QRect> PaintedArea(QPainter& painter, const QRect& rect) {
    QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || painter.hasClipping())
        return std::nullopt;
    const QTransform moved = painter.deviceTransform();
    if (moved.type() > QTransform::TxTranslate || moved.dx() != std::round(moved.dx()) ||
        moved.dy() != std::round(moved.dy()))
        return std::nullopt;
    const QRect area = rect.translated(static_cast<int>(moved.dx()), static_cast<int>(moved.dy()));
    // The clip of the paint under way lies on the image too.
    const QRegion painting = engine->systemClip();
    if (!static_cast<const QImage*>(device)->rect().contains(area) ||
        (!painting.isEmpty() && !(QRegion(area) - painting).isEmpty()))
        return std::nullopt;
    return area;
}

QImage CopyPainted(QPainter& painter, const QRect& area, QImage spare) {
    const auto& image = *static_cast<const QImage*>(painter.paintEngine()->paintDevice());
    if (spare.size() != area.size() || spare.format() != image.format() || image.depth() % 8 != 0)
        return image.copy(area);
    const auto bytesPerPixel = static_cast<size_t>(image.depth() / 8);
    for (int line = 0; line < area.height(); ++line) {
        std::memcpy(spare.scanLine(line),
                    image.constScanLine(area.y() + line) + area.x() * bytesPerPixel,
                    area.width() * bytesPerPixel);
    }
    spare.setDevicePixelRatio(1);
    return spare;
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
