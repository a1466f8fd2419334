#include "forms/controls/combo_list_wnd.h"

#include "forms/controls/combo_wnd.h"
#include "forms/model/component.h"
#include "platform/ui/drawing.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include <utility>

namespace ks {

CComboListWnd::CComboListWnd(CComboWnd& combo, QWidget* parent)
    : CRowListWnd(parent), m_combo(combo) {
    constexpr int kDefaultRows = 3;
    constexpr int kFrameAndMargin = 4;
    const ComponentProperties& properties = combo.Properties();
    setFont(CreateFontFromSpec(properties.textStyle.font));
    const int rowHeight = fontMetrics().height();
    const int rows = properties.listRows > 0 ? properties.listRows : kDefaultRows;
    resize(combo.width(), rows * rowHeight + kFrameAndMargin);
    SetRowHeight(rowHeight);
}

void CComboListWnd::FetchRows(int first, int count) {
    QStringList texts;
    for (int row = first; row < first + count; ++row) {
        const std::optional<QString> text = m_combo.ReadRow(row);
        // An error box closes the list, which spares the user one for every further row.
        if (!text || !isVisible())
            return;
        texts.append(*text);
    }
    m_texts = std::move(texts);
    m_firstRow = first;
}

void CComboListWnd::PaintRow(QPainter& painter, int row, const QRect& rect) const {
    ColorRef color = m_combo.Properties().textStyle.color;
    if (row == GetSelection()) {
        platform::FillRect(painter, rect, platform::SystemColor(COLOR_HIGHLIGHT));
        color = platform::SystemColor(COLOR_HIGHLIGHTTEXT);
    }
    platform::DrawText(painter, rect.adjusted(2, 0, 0, 0), m_texts.value(row - m_firstRow),
                       DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, font(), color);
}

ColorRef CComboListWnd::BackColor() const {
    return m_combo.Properties().backColor;
}

void CComboListWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    platform::PostTask(m_combo.Handle(),
                       [combo = &m_combo, row = RowAt(event->pos())] { combo->OnRowTapped(row); });
}

void CComboListWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void CComboListWnd::hideEvent(QHideEvent*) {
    m_texts.clear();
}

} // namespace ks
