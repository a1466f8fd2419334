#include "forms/controls/indicator_painting.h"

#include "forms/model/indicator.h"
#include "forms/pictures/picture.h"
#include "forms/pictures/placement.h"
#include "platform/literals.h"
#include "platform/ui/drawing.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace ks {
namespace {

constexpr int kMargin = 2;
constexpr uint32_t kCentered = DT_CENTER | DT_VCENTER;

constexpr ColorRef kGrey = Rgb(127, 127, 127);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kYellow = Rgb(255, 255, 0);
constexpr ColorRef kGreen = Rgb(0, 255, 0);

/// A visitor of Indicator::kind that paints over the background.
struct IndicatorPainter {
    void operator()(const PercentIndicator& bar) const {
        const QRect content = Content();
        platform::FillRect(painter, content, bar.emptyColor);
        platform::FrameRect(painter, content, bar.borderColor);

        const QRect inner = platform::Shrunk(content, 1);
        const int filledWidth = inner.width() * std::clamp(readings.batteryPercent, 0, 100) / 100;
        const QRect filled = inner.adjusted(inner.width() - filledWidth, 0, 0, 0);
        platform::FillRect(painter, filled, bar.barColor);
        DrawPercent(inner.adjusted(0, 0, -filledWidth, 0), bar.barColor);
        DrawPercent(filled, bar.emptyColor);

        if (readings.isExternalPower) {
            const int side = std::clamp<int>(bar.dotSize, 0, INT16_MAX) + kMargin;
            DrawDot({platform::EndX(content) - side, platform::EndY(content) - side, side, side},
                    bar.dotColor);
        }
    }

    void operator()(const LampIndicator& lamp) const {
        switch (readings.exchangeState) {
        case 0: DrawState(lamp.greyPicture, lamp.transparentColor, kGrey); break;
        case 1: DrawState(lamp.redPicture, lamp.transparentColor, kRed); break;
        case 2: DrawState(lamp.greenPicture, lamp.transparentColor, kGreen); break;
        default: break;
        }
    }

    void operator()(const ClockIndicator& clock) const {
        DrawText(FormatDateTime(readings.time, clock.format), kCentered, style.color);
    }

    void operator()(const CounterIndicator& counter) const {
        if (readings.reachableServers == 0)
            DrawState(counter.redPicture, counter.transparentColor, kRed);
        else if (readings.reachableServers < readings.servers)
            DrawState(counter.yellowPicture, counter.transparentColor, kYellow);
        else
            DrawState(counter.greenPicture, counter.transparentColor, kGreen);
        DrawText(u"%1/%2"_s.arg(readings.reachableServers).arg(readings.servers),
                 DT_RIGHT | DT_BOTTOM, style.color);
    }

    [[nodiscard]] QRect Content() const { return platform::Shrunk(rect, kMargin); }

    void DrawText(const QString& text, uint32_t alignment, ColorRef color) const {
        platform::DrawText(painter, Content(), text, alignment | DT_SINGLELINE | DT_NOPREFIX,
                           CreateFontFromSpec(style.font), color);
    }

    void DrawPercent(const QRect& part, ColorRef color) const {
        if (part.isEmpty())
            return;
        painter.save();
        painter.setClipRect(part, Qt::IntersectClip);
        DrawText(QString::number(readings.batteryPercent) + u'%', kCentered, color);
        painter.restore();
    }

    void DrawDot(const QRect& area, ColorRef color) const {
        painter.setPen(Qt::NoPen);
        painter.setBrush(platform::ToQColor(color));
        painter.drawEllipse(PlacePicture(area, {1, 1}, PictureMode::Fit, true));
    }

    void DrawState(int pictureId, ColorRef transparentColor, ColorRef dotColor) const {
        const CPicture* picture = pictures.Get(pictureId);
        if (!picture || picture->IsEmpty()) {
            DrawDot(rect, dotColor);
            return;
        }
        picture->Draw(painter, PlacePicture(rect, picture->GetSize(), PictureMode::Fit, true),
                      MakeColorKey(transparentColor));
    }

    QPainter& painter;
    const QRect& rect;
    const CTextStyle& style;
    const StatusReadings& readings;
    const CPictureCollection& pictures;
};

} // namespace

void PaintIndicator(QPainter& painter, const QRect& rect, const Indicator& indicator,
                    const StatusReadings& readings, ColorRef barBackColor,
                    const CPictureCollection& pictures) {
    if (rect.isEmpty())
        return;
    platform::FillRect(painter, rect,
                       indicator.backColor == kTransparentColor ? barBackColor
                                                                : indicator.backColor);
    std::visit(IndicatorPainter{painter, rect, indicator.textStyle, readings, pictures},
               indicator.kind);
}

} // namespace ks
