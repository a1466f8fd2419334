#pragma once

#include <QScrollBar>

namespace ks {

/// A scroll bar that draws each look of itself once: a list that follows the counted line
/// moves its handle with nearly every scan, and the style takes longer to draw the bar than the
/// list takes to draw its rows. The look is the one the style draws.
class CScrollBar : public QScrollBar {
public:
    CScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// A pressed part or one under the pointer looks otherwise, and only the base knows which.
    bool m_pressed = false;
};

} // namespace ks
