#include "forms/controls/scroll_bar.h"

#include "forms/picture_cache.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>

namespace ks {
namespace {

/// Everything of the style's question that decides the bar's pixels. Of the value and the
/// range, only where the handle lies and whether it stands at an end.
struct BarLook {
    const QStyle* style = nullptr;
    QRect rect;
    QRect handle;
    int state = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QPalette palette;
    Qt::Orientation orientation = Qt::Vertical;
    bool atMinimum = false;
    bool atMaximum = false;

    bool operator==(const BarLook& other) const {
        return style == other.style && rect == other.rect && handle == other.handle &&
               state == other.state && direction == other.direction &&
               orientation == other.orientation && atMinimum == other.atMinimum &&
               atMaximum == other.atMaximum &&
               (palette.cacheKey() == other.palette.cacheKey() || palette == other.palette);
    }
};

/// Some dozen handle places in each of the few lists on a screen.
constexpr qsizetype kKeptBytes = 1024 * 1024;

CPictureCache<BarLook>& Pictures() {
    static CPictureCache<BarLook> pictures(kKeptBytes);
    return pictures;
}

} // namespace

CScrollBar::CScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void CScrollBar::paintEvent(QPaintEvent* event) {
    if (m_pressed || underMouse()) {
        QScrollBar::paintEvent(event);
        return;
    }
    // As the base asks the style while no part is pressed or under the pointer.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const BarLook look{
        .style = style(),
        .rect = option.rect,
        .handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                          this),
        .state = static_cast<int>(option.state),
        .direction = option.direction,
        .palette = option.palette,
        .orientation = option.orientation,
        .atMinimum = option.sliderValue == option.minimum,
        .atMaximum = option.sliderValue == option.maximum,
    };
    QPainter painter(this);
    const bool covered =
        Pictures().Paint(painter, {0, 0}, size(), look, Coverage::Unknown, [&](QPainter& target) {
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &target, this);
        });
    // Then nothing beneath the bar needs painting before it: neither the list's frame nor the
    // form.
    setAttribute(Qt::WA_OpaquePaintEvent, covered);
}

void CScrollBar::mousePressEvent(QMouseEvent* event) {
    m_pressed = true;
    QScrollBar::mousePressEvent(event);
}

void CScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    m_pressed = event->buttons() != Qt::NoButton;
    update();
}

} // namespace ks
