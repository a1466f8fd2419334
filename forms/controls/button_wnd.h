#pragma once

#include "forms/controls/control.h"
#include "platform/ui/colors.h"

#include <QString>
#include <QWidget>

namespace ks {

/// A flat button with a caption and a picture beside it. A press counts when it is completed:
/// the stylus lifted over the button, Enter, or Space released.
class CButtonWnd : public QWidget, public CControl {
public:
    CButtonWnd(CComponent& component, CFormWnd& form);

    [[nodiscard]] const QString& GetText() const { return m_caption; }
    void SetText(const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetPressed(bool pressed);
    void Click();
    void PaintContent(QPainter& painter, ColorRef textColor) const;

    QString m_caption;
    bool m_pressed = false;
    /// The stylus went down on the button and has not lifted.
    bool m_tracking = false;
};

} // namespace ks
