#include "forms/table/table_header_wnd.h"

#include "platform/ui/drawing.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace ks {

CTableHeaderWnd::CTableHeaderWnd(QWidget* table, CTableModel& model, ColorRef backColor,
                                 std::function<void()> onChanged)
    : QWidget(table), m_model(model), m_backColor(backColor), m_onChanged(std::move(onChanged)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void CTableHeaderWnd::SetOffset(int offset) {
    if (std::exchange(m_offset, offset) != offset)
        update();
}

bool CTableHeaderWnd::IsMarked(const TableCell& cell) const {
    if (!m_dragged)
        return false;
    // The end of any line is the edge of its whole block.
    if (m_dragged->endsLine)
        return cell.endsLine && cell.address.block == m_dragged->address.block;
    return cell.address == m_dragged->address;
}

void CTableHeaderWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    platform::FillRect(painter, rect(), m_backColor);
    for (const TableCell& cell : LayOutHeader(m_model, {-m_offset, 0})) {
        const CTableColumn& column = *cell.column;
        platform::FillRect(painter, cell.rect.adjusted(1, 1, 0, 0), column.headerBackColor);
        platform::DrawText(painter, cell.rect.adjusted(2, 0, 0, 0), column.title,
                           DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER,
                           CreateFontFromSpec(column.headerStyle.font), column.headerStyle.color);
        platform::FrameRect(painter, cell.rect, kBlack);
        if (IsMarked(cell))
            PaintResizeMark(painter, cell.rect);
    }
}

void CTableHeaderWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A press beside the borders does nothing at all.
    m_dragged = BorderAt(event->pos());
    if (!m_dragged)
        return;
    m_lastX = event->pos().x();
    UpdateCursor(event->pos());
    Changed();
}

void CTableHeaderWnd::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->pos().x();
    if (!m_dragged) {
        UpdateCursor(event->pos());
    } else if (x != m_lastX) {
        m_model.ResizeColumn(m_dragged->address, x - m_lastX);
        m_lastX = x;
        Changed();
    }
}

void CTableHeaderWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(m_dragged, std::nullopt))
        Changed();
    UpdateCursor(event->pos());
}

void CTableHeaderWnd::mouseDoubleClickEvent(QMouseEvent*) {
    // Neither a drag nor, passed on to the table, a double tap on a row.
}

std::optional<TableCell> CTableHeaderWnd::BorderAt(QPoint point) const {
    return HitTestBorder(m_model, point + QPoint(m_offset, 0));
}

void CTableHeaderWnd::UpdateCursor(QPoint point) {
    if (BorderAt(point))
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void CTableHeaderWnd::Changed() {
    update();
    m_onChanged();
}

void PaintResizeMark(QPainter& painter, const QRect& cell) {
    platform::FillRect(painter, cell.adjusted(cell.width() - 2, 0, 0, 0), kBlack);
}

} // namespace ks
