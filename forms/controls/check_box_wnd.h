#pragma once

#include "forms/controls/control.h"

#include <QAbstractButton>
#include <QString>

namespace ks {

/// Toggled by a tap, Space or Enter. The program's own changes, setChecked included, are not
/// reported.
class CCheckBoxWnd : public QAbstractButton, public CControl {
public:
    CCheckBoxWnd(CComponent& component, CFormWnd& form);

    /// "1" or "0".
    [[nodiscard]] QString GetCheckText() const;
    /// Ticks the box when the text starts with an integer other than 0.
    void SetCheckText(QStringView text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void PaintBox(QPainter& painter, const QRect& box) const;
};

} // namespace ks
