#include "forms/pictures/picture.h"

#include "forms/pictures/decoders.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <span>
#include <utility>

namespace ks {
namespace {

std::span<QRgb> PixelsOf(QImage& image) {
    return {reinterpret_cast<QRgb*>(image.bits()), size_t(image.sizeInBytes()) / sizeof(QRgb)};
}

bool IsKey(QRgb pixel, ColorKey key) {
    return Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == key;
}

void MakeGrey(QImage& image, ColorKey excluded) {
    for (QRgb& pixel : PixelsOf(image)) {
        if (IsKey(pixel, excluded))
            continue;
        const int grey =
            static_cast<int>(0.114 * qBlue(pixel) + 0.587 * qGreen(pixel) + 0.299 * qRed(pixel));
        pixel = qRgb(grey, grey, grey);
    }
}

void LeaveOut(QImage& image, ColorKey key) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (QRgb& pixel : PixelsOf(image)) {
        if (IsKey(pixel, key))
            pixel = 0;
    }
}

/// Only what lies inside the device and the painter's clip can be seen.
QRect VisiblePart(const QPainter& painter, const QRect& target) {
    const QPaintDevice& device = *painter.device();
    QRect visible = target & painter.combinedTransform().inverted().mapRect(
                                 QRect(0, 0, device.width(), device.height()));
    if (painter.hasClipping())
        visible &= painter.clipBoundingRect().toAlignedRect();
    return visible;
}

void DrawRuns(QPainter& painter, QRect target, const CRunLengthImage& runs, ColorKey key) {
    const QSize size = runs.GetSize();
    // As QPainter::drawImage takes a negative size.
    if (target.width() < 0)
        target.setWidth(size.width());
    if (target.height() < 0)
        target.setHeight(size.height());
    const QRect visible = VisiblePart(painter, target);
    if (visible.isEmpty())
        return;
    // Where the device has more pixels than the painter, as at a scale factor of 2, a plain
    // picture is sampled at the device's; so is this one.
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 &&
                                toDevice.m11() == toDevice.m22()
                            ? toDevice.m11()
                            : 1;
    const auto inPixels = [scale](const QRect& rect) {
        return QRect(qRound(rect.x() * scale), qRound(rect.y() * scale),
                     qRound(rect.width() * scale), qRound(rect.height() * scale));
    };
    QImage image = runs.Sample(inPixels(target), inPixels(visible), key);
    image.setDevicePixelRatio(scale);
    painter.drawImage(visible.topLeft(), image);
}

} // namespace

bool CPicture::Load(std::string_view bytes) {
    Clear();
    std::optional<DecodedPicture> decoded;
    if (bytes.starts_with("BM"))
        decoded = LoadBmp(bytes);
    else if (bytes.starts_with("\xFF\xD8"))
        decoded = LoadJpeg(bytes);
    if (!decoded)
        return false;
    if (decoded->runs)
        m_runs = std::move(decoded->runs);
    else
        m_image = std::make_shared<const QImage>(std::move(decoded->image));
    m_hasGreyLook = decoded->hasGreyLook;
    return true;
}

QSize CPicture::GetSize() const {
    if (m_runs)
        return m_runs->GetSize();
    return m_image ? m_image->size() : QSize(0, 0);
}

void CPicture::Draw(QPainter& painter, const QRect& target, ColorKey key, PictureLook look) const {
    const bool isGrey = look == PictureLook::Grey;
    if (m_runs && !isGrey)
        DrawRuns(painter, target, *m_runs, key);
    else if (const QImage* image = FindImage(key, isGrey))
        painter.drawImage(target, *image);
}

const QImage* CPicture::FindImage(ColorKey key, bool isGrey) const {
    if (!m_image || (isGrey && !m_hasGreyLook))
        return nullptr;
    std::shared_ptr<const QImage>& kept = m_looks[{key, isGrey}];
    if (!kept) {
        QImage image = *m_image;
        if (isGrey)
            MakeGrey(image, key);
        if (key)
            LeaveOut(image, key);
        kept = std::make_shared<const QImage>(std::move(image));
    }
    return kept.get();
}

const CPicture* CPictureCollection::Get(int id) const {
    const auto found = m_pictures.find(id);
    return found == m_pictures.end() ? nullptr : &found->second;
}

} // namespace ks
