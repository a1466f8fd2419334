#pragma once

#include "forms/controls/row_list_wnd.h"

#include <QStringList>

namespace ks {

class CComboWnd;

/// The rows of an open drop-down list. It never has the focus: its CComboWnd hands it the keys.
class CComboListWnd : public CRowListWnd {
public:
    /// As high as the component's number of rows.
    CComboListWnd(CComboWnd& combo, QWidget* parent);

protected:
    void FetchRows(int first, int count) override;
    void PaintRow(QPainter& painter, int row, const QRect& rect) const override;
    [[nodiscard]] ColorRef BackColor() const override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CComboWnd& m_combo;
    QStringList m_texts;
    int m_firstRow = 0;
};

} // namespace ks
