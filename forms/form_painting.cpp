#include "forms/form_painting.h"

#include "base/translate.h"
#include "forms/brush_table.h"
#include "forms/model/form.h"
#include "forms/pictures/placement.h"
#include "platform/ui/drawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace ks {
namespace {

void PaintCaption(QPainter& painter, const QRect& band, const FormProperties& form) {
    platform::FillRect(painter, band, CaptionBandColor());
    platform::FillRect(painter, {band.x(), band.bottom(), band.width(), 1}, kBlack);
    const QFont font = CreateFontFromSpec(form.captionStyle.font);
    const bool textFits = band.height() >= QFontMetrics(font).height();
    platform::DrawText(painter, band, form.caption, textFits ? DT_CENTER | DT_VCENTER : DT_CENTER,
                       font, form.captionStyle.color);
}

void PaintText(QPainter& painter, const CComponent& component) {
    const ComponentProperties& label = component.Properties();
    const bool disabled = component.HasDisabledLook();
    if (label.backColor != kTransparentColor && !disabled)
        platform::FillRect(painter, component.GetRect(), label.backColor);

    uint32_t format = label.singleLine ? DT_NOPREFIX : DT_NOPREFIX | DT_WORDBREAK;
    // A label's alignments 1 and 2 are those very bits.
    if (label.textAlignment == DT_CENTER || label.textAlignment == DT_RIGHT)
        format |= label.textAlignment;
    platform::DrawText(painter, component.GetRect(), label.text, format,
                       CreateFontFromSpec(label.textStyle.font),
                       disabled ? platform::SystemColor(COLOR_GRAYTEXT) : label.textStyle.color);
}

void DrawPicture(QPainter& painter, const CComponent& component, const CPicture& picture,
                 PictureLook look) {
    if (picture.IsEmpty() || (look == PictureLook::Grey && !picture.HasGreyLook()))
        return;
    const ComponentProperties& properties = component.Properties();
    PictureMode mode = PictureMode::Natural;
    if (properties.scalePicture)
        mode = properties.keepProportions ? PictureMode::Fit : PictureMode::Stretch;
    const QRect area = component.GetRect();
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    picture.Draw(painter, PlacePicture(area, picture.GetSize(), mode, properties.centerOrSpin),
                 component.GetColorKey(), look);
    painter.restore();
}

void PaintPlaceholder(QPainter& painter, const QRect& area) {
    platform::DrawText(painter, area, Translate(u"Нет картинки"),
                       DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX, CreateFontFromSpec({}),
                       kBlack);
    platform::FrameRect(painter, area, kBlack);
}

void PaintPicture(QPainter& painter, const CComponent& component,
                  const CPictureCollection& pictures) {
    const ComponentProperties& properties = component.Properties();
    const int source = properties.pictureSource;
    if (source == PICTURE_SOURCE_CONFIG) {
        if (const CPicture* picture = pictures.Get(properties.pictureId)) {
            DrawPicture(painter, component, *picture,
                        component.HasDisabledLook() ? PictureLook::Grey : PictureLook::Normal);
        }
    } else if (source == PICTURE_SOURCE_FILE || source == PICTURE_SOURCE_FIELD) {
        if (!component.GetFilePicture().IsEmpty())
            DrawPicture(painter, component, component.GetFilePicture(), PictureLook::Normal);
        else if (const CPicture* fallback = pictures.Get(properties.fallbackPictureId))
            DrawPicture(painter, component, *fallback, PictureLook::Normal);
        else
            PaintPlaceholder(painter, component.GetRect());
    }
}

} // namespace

void PaintForm(QPainter& painter, const QRect& client, const QRegion& dirty, const CForm& form,
               const CPictureCollection& pictures) {
    const FormProperties& properties = form.Properties();
    for (const QRect& part : dirty)
        platform::FillRect(painter, part, properties.backColor);
    QRect band = client;
    band.setHeight(std::clamp(properties.captionHeight, 0, client.height()));
    if (dirty.intersects(band))
        PaintCaption(painter, band, properties);

    for (const auto& component : form.GetComponents()) {
        const QRect area = component->GetRect();
        if (!component->Properties().visible || area.isEmpty() || !dirty.intersects(area))
            continue;
        if (component->GetType() == ComponentType::Label)
            PaintText(painter, *component);
        else if (component->GetType() == ComponentType::Picture)
            PaintPicture(painter, *component, pictures);
    }
}

} // namespace ks
