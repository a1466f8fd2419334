#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/text_format.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QFont;
class QPainter;

/// Drawing that is exact to the pixel. An empty rectangle draws nothing.
namespace ks::platform {

/// The first column and row outside the rectangle; QRect's right() and bottom() are the last
/// inside.
[[nodiscard]] constexpr int EndX(const QRect& rect) {
    return rect.x() + rect.width();
}
[[nodiscard]] constexpr int EndY(const QRect& rect) {
    return rect.y() + rect.height();
}

/// Smaller by `margin` on every side.
[[nodiscard]] constexpr QRect Shrunk(const QRect& rect, int margin) {
    return rect.adjusted(margin, margin, -margin, -margin);
}

void FillRect(QPainter& painter, const QRect& rect, ColorRef color);
/// The outermost pixels inside the rectangle.
void FrameRect(QPainter& painter, const QRect& rect, ColorRef color, int thickness = 1);
/// Inverts every other outermost pixel.
void DrawFocusRect(QPainter& painter, const QRect& rect);

/// On a transparent background, cut at the rectangle's edges. `format` holds DT_ bits.
void DrawText(QPainter& painter, const QRect& rect, const QString& text, uint32_t format,
              const QFont& font, ColorRef color);

/// What DrawText would cover in a rectangle of that width, were it not cut.
/// An empty text is one line high.
[[nodiscard]] QSize MeasureText(const QString& text, uint32_t format, const QFont& font, int width);

} // namespace ks::platform
