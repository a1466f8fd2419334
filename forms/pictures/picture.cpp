#include "forms/pictures/picture.h"

#include "forms/pictures/decoders.h"

#include <QColor>
#include <QImage>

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
    m_image = std::make_shared<const QImage>(std::move(decoded->image));
    m_hasGreyLook = decoded->hasGreyLook;
    return true;
}

QSize CPicture::GetSize() const {
    return m_image ? m_image->size() : QSize(0, 0);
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
