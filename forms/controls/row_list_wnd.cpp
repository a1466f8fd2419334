#include "forms/controls/row_list_wnd.h"

#include "forms/controls/scroll_bar.h"
#include "forms/paint_pacer.h"
#include "platform/messages.h"
#include "platform/ui/drawing.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ks {

CRowListWnd::CRowListWnd(QWidget* parent) : QAbstractScrollArea(parent) {
    constexpr int kSidewaysStep = 8;
    setFrameStyle(QFrame::Box | QFrame::Plain);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setVerticalScrollBar(new CScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new CScrollBar(Qt::Horizontal, this));
    horizontalScrollBar()->setSingleStep(kSidewaysStep);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->setContextMenuPolicy(Qt::NoContextMenu);
}

void CRowListWnd::SetItemCount(int count) {
    m_itemCount = std::max(count, 0);
    if (m_selection >= m_itemCount)
        m_selection = -1;
    UpdateScrollBars();
    Reload();
}

void CRowListWnd::SetSelection(int row) {
    m_selection = row >= 0 && row < m_itemCount ? row : -1;
    EnsureVisible(std::max(m_selection, 0));
    Reload();
}

void CRowListWnd::ClearSelection() {
    m_selection = -1;
    viewport()->update();
}

void CRowListWnd::Reload() {
    if (std::exchange(m_fetchPending, true))
        return;
    const auto fetch = [this] {
        if (m_fetchPending)
            RunFetch();
    };
    platform::PostTask(platform::HandleOf(this), fetch);
    // Then its rows show in the same paint as the rest of what the list changes.
    if (ReadsWithoutScript())
        paints::PrepareBeforeFlush(*this, fetch);
}

int CRowListWnd::GetTopRow() const {
    return verticalScrollBar()->value();
}

QRect CRowListWnd::GetRowRect(int row) const {
    return {-horizontalScrollBar()->value(), (row - GetTopRow()) * m_rowHeight,
            m_contentWidth > 0 ? m_contentWidth : viewport()->width(), m_rowHeight};
}

void CRowListWnd::SetRowHeight(int height) {
    m_rowHeight = std::max(height, 1);
    UpdateScrollBars();
}

void CRowListWnd::SetContentWidth(int width) {
    const Range before = VisibleRows();
    m_contentWidth = std::max(width, 0);
    UpdateScrollBars();
    if (VisibleRows() != before)
        Reload();
}

int CRowListWnd::RowAt(QPoint point) const {
    if (!viewport()->rect().contains(point))
        return -1;
    const int offset = point.y() / m_rowHeight;
    return offset < m_itemCount - GetTopRow() ? GetTopRow() + offset : -1;
}

void CRowListWnd::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    platform::FillRect(painter, event->rect(), BackColor());
    const Range visible = VisibleRows();
    for (int row = visible.first; row < visible.first + visible.count; ++row)
        PaintRow(painter, row, GetRowRect(row));
}

void CRowListWnd::keyPressEvent(QKeyEvent* event) {
    int64_t target = m_selection;
    switch (event->key()) {
    case Qt::Key_Up: target -= 1; break;
    case Qt::Key_Down: target += 1; break;
    case Qt::Key_PageUp: target -= RowsPerPage(); break;
    case Qt::Key_PageDown: target += RowsPerPage(); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = m_itemCount - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    if (m_itemCount == 0)
        return;
    const int row = static_cast<int>(std::clamp<int64_t>(target, 0, m_itemCount - 1));
    if (row == m_selection) {
        EnsureVisible(row);
        return;
    }
    SetSelection(row);
    OnSelectedByKey();
}

void CRowListWnd::showEvent(QShowEvent*) {
    Reload();
}

void CRowListWnd::scrollContentsBy(int, int dy) {
    if (dy != 0)
        Reload();
    else
        viewport()->update();
}

int CRowListWnd::RowsPerPage() const {
    return std::max(m_room.height() / m_rowHeight, 1);
}

CRowListWnd::Range CRowListWnd::VisibleRows() const {
    const int room = (m_room.height() + m_rowHeight - 1) / m_rowHeight;
    return {GetTopRow(), std::clamp(m_itemCount - GetTopRow(), 0, std::max(room, 0))};
}

void CRowListWnd::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        m_barBreadths.reset();
}

void CRowListWnd::UpdateScrollBars() {
    // The style takes a while to tell, and every write to the list's dictionary asks.
    if (!m_barBreadths)
        m_barBreadths = QSize(verticalScrollBar()->sizeHint().width(),
                              horizontalScrollBar()->sizeHint().height());
    m_room = contentsRect().marginsRemoved(viewportMargins()).size();
    const int barWidth = m_barBreadths->width();
    const auto isTooLong = [this] { return m_itemCount > RowsPerPage(); };
    if (m_contentWidth > m_room.width() - (isTooLong() ? barWidth : 0))
        m_room.rheight() -= m_barBreadths->height();
    if (isTooLong())
        m_room.rwidth() -= barWidth;

    verticalScrollBar()->setPageStep(RowsPerPage());
    verticalScrollBar()->setRange(0, std::max(m_itemCount - RowsPerPage(), 0));
    horizontalScrollBar()->setPageStep(m_room.width());
    horizontalScrollBar()->setRange(0, std::max(m_contentWidth - std::max(m_room.width(), 0), 0));
}

void CRowListWnd::EnsureVisible(int row) {
    verticalScrollBar()->setValue(std::clamp(GetTopRow(), row - RowsPerPage() + 1, row));
}

void CRowListWnd::RunFetch() {
    if (!isVisible()) {
        m_fetchPending = false;
        return;
    }
    // The request stays pending meanwhile: a script that asks for a reload as it draws a row must
    // neither come back in here nor keep the list reading for ever.
    const QPointer self(this);
    const Range wanted = VisibleRows();
    FetchRows(wanted.first, wanted.count);
    if (!self)
        return;
    m_fetchPending = false;
    if (VisibleRows() != wanted)
        Reload();
    viewport()->update();
}

} // namespace ks
