#include "platform/ui/drawing.h"

#include "platform/literals.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ks::platform {
namespace {

/// The bits that decide a text's size.
int LayoutFlags(uint32_t format) {
    int flags = 0;
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

/// Qt knows only LF as a line end.
QString WithPlainLineEnds(QString text) {
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

bool IsOneLine(const QString& text, uint32_t format, const QFont& font, int width) {
    if (format & DT_SINGLELINE)
        return true;
    if (text.contains(u'\n'))
        return false;
    return !(format & DT_WORDBREAK) ||
           MeasureText(text, format, font, width).height() < 2 * QFontMetrics(font).ascent();
}

} // namespace

void FillRect(QPainter& painter, const QRect& rect, ColorRef color) {
    if (!rect.isEmpty())
        painter.fillRect(rect, ToQColor(color));
}

void FrameRect(QPainter& painter, const QRect& rect, ColorRef color, int thickness) {
    if (rect.isEmpty())
        return;
    const QRect edges[] = {
        {rect.x(), rect.y(), rect.width(), thickness},
        {rect.x(), EndY(rect) - thickness, rect.width(), thickness},
        {rect.x(), rect.y(), thickness, rect.height()},
        {EndX(rect) - thickness, rect.y(), thickness, rect.height()},
    };
    for (const QRect& edge : edges)
        FillRect(painter, edge & rect, color);
}

void DrawFocusRect(QPainter& painter, const QRect& rect) {
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setClipRegion(QRegion(rect) - QRegion(Shrunk(rect, 1)), Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(rect, QBrush(Qt::white, Qt::Dense4Pattern));
    painter.restore();
}

void DrawText(QPainter& painter, const QRect& rect, const QString& text, uint32_t format,
              const QFont& font, ColorRef color) {
    if (rect.isEmpty() || text.isEmpty())
        return;
    QString shown = WithPlainLineEnds(text);
    int flags = LayoutFlags(format);
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    // Several lines, even a wrapped text that happens to fit on one, stay at the top: a caller that
    // wants them lower measures them and moves the rectangle.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
    }
    if ((format & DT_END_ELLIPSIS) && IsOneLine(shown, format, font, rect.width()))
        shown = QFontMetrics(font).elidedText(shown, Qt::ElideRight, rect.width(), flags);

    painter.save();
    painter.setFont(font);
    painter.setPen(ToQColor(color));
    painter.drawText(rect, flags, shown);
    painter.restore();
}

QSize MeasureText(const QString& text, uint32_t format, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    if (text.isEmpty())
        return {0, metrics.height()};
    const QRect room(0, 0, std::max(width, 1), 0);
    return metrics
        .boundingRect(room, LayoutFlags(format) | Qt::TextDontClip, WithPlainLineEnds(text))
        .size();
}

} // namespace ks::platform
