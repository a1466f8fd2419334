#include "forms/pictures/placement.h"

#include "platform/ui/drawing.h"

#include <algorithm>

namespace ks {
namespace {

QRect AlignRect(const QRect& area, QSize size, bool centered) {
    if (!centered)
        return {area.topLeft(), size};
    return {area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

QSize FitSize(QSize area, QSize picture) {
    const auto factor = [](int room, int length) { return length < 1 ? 0 : double(room) / length; };
    const double x = factor(area.width(), picture.width());
    const double y = factor(area.height(), picture.height());
    if (x < y)
        return {area.width(), static_cast<int>(picture.height() * x)};
    return {static_cast<int>(picture.width() * y), area.height()};
}

struct Span {
    [[nodiscard]] int End() const { return start + length; }

    int start = 0;
    int length = 0;
};

/// The rules for a picture beside a caption and for one above it differ only by the axis.
struct Axis {
    [[nodiscard]] Span Of(const QRect& rect) const {
        return isVertical ? Span{rect.y(), rect.height()} : Span{rect.x(), rect.width()};
    }
    [[nodiscard]] int Of(QSize size) const { return isVertical ? size.height() : size.width(); }
    [[nodiscard]] QPoint Shift(int distance) const {
        return isVertical ? QPoint(0, distance) : QPoint(distance, 0);
    }
    [[nodiscard]] bool Centers(uint32_t format) const {
        return format & (isVertical ? DT_VCENTER : DT_CENTER);
    }
    [[nodiscard]] bool AlignsToEnd(uint32_t format) const {
        return format & (isVertical ? DT_BOTTOM : DT_RIGHT);
    }

    bool isVertical = false;
};

/// The part of its rectangle that a text covers along the axis.
Span TextSpan(Axis axis, const TextPlacement& placement, QSize text) {
    const Span room = axis.Of(placement.rect);
    const int spare = room.length - axis.Of(text);
    if (spare <= 0)
        return room;
    if (axis.Centers(placement.format))
        return {room.start + spare / 2, room.length - spare / 2 * 2};
    return {axis.AlignsToEnd(placement.format) ? room.start + spare : room.start, axis.Of(text)};
}

/// Centred on the text, but pulled back in where the alignment would push it out of the area.
int PlaceAcross(Axis axis, const QRect& area, uint32_t format, const TextPlacement& placement,
                QSize text, QSize picture) {
    const Span covered = TextSpan(axis, placement, text);
    const int textLength = std::min(axis.Of(text), covered.length);
    const int start = covered.start + (textLength - axis.Of(picture)) / 2;
    const Span limits = axis.Of(area);
    if (start + axis.Of(picture) > limits.End() && axis.AlignsToEnd(format))
        return limits.End() - axis.Of(picture);
    return start < limits.start && axis.Centers(format) ? limits.start : start;
}

} // namespace

QRect PlacePicture(const QRect& area, QSize picture, PictureMode mode, bool centered) {
    if (mode == PictureMode::Stretch)
        return area;
    return AlignRect(area, mode == PictureMode::Fit ? FitSize(area.size(), picture) : picture,
                     centered);
}

TextPlacement AlignWrappedText(const QString& text, const QFont& font, const QRect& area,
                               uint32_t format) {
    if (!(format & DT_WORDBREAK) || !(format & (DT_VCENTER | DT_BOTTOM)))
        return {area, format};
    const uint32_t wrapped = format & ~(DT_VCENTER | DT_BOTTOM | DT_SINGLELINE);
    const int spare =
        area.height() - platform::MeasureText(text, wrapped, font, area.width()).height();
    return {area.adjusted(0, format & DT_VCENTER ? spare / 2 : spare, 0, 0), wrapped};
}

CaptionedPicture PlaceCaptionAndPicture(const QString& caption, const QFont& font,
                                        const QRect& area, uint32_t format, QSize picture,
                                        PictureSide side, int gap) {
    const Axis along{side == PictureSide::Above || side == PictureSide::Below};
    const Axis across{!along.isVertical};
    const bool pictureFirst = side == PictureSide::Left || side == PictureSide::Above;

    TextPlacement placement = AlignWrappedText(caption, font, area, format);
    const int room = pictureFirst ? along.Of(placement.rect).start - along.Of(area).start
                                  : along.Of(area).End() - along.Of(placement.rect).End();
    if (const int missing = gap + along.Of(picture) - room; missing > 0) {
        QRect rest = area;
        if (pictureFirst)
            rest.setTopLeft(area.topLeft() + along.Shift(missing));
        else
            rest.setBottomRight(area.bottomRight() - along.Shift(missing));
        placement = AlignWrappedText(caption, font, rest, format);
    }

    const QSize text =
        platform::MeasureText(caption, placement.format, font, placement.rect.width());
    const Span covered = TextSpan(along, placement, text);
    const int start = pictureFirst ? covered.start - gap - along.Of(picture) : covered.End() + gap;
    const int offset = PlaceAcross(across, area, format, placement, text, picture);
    return {placement, QRect(along.Shift(start) + across.Shift(offset), picture)};
}

} // namespace ks
