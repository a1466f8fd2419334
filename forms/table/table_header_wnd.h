#pragma once

#include "forms/table/table_layout.h"
#include "platform/ui/colors.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace ks {

/// A table's column titles. Dragging a border changes the widths in the model.
class CTableHeaderWnd : public QWidget {
public:
    /// `onChanged` is called when the rows need repainting: for a new width, or a new mark.
    CTableHeaderWnd(QWidget* table, CTableModel& model, ColorRef backColor,
                    std::function<void()> onChanged);

    /// How far the rows are scrolled sideways.
    void SetOffset(int offset);
    /// The cell's right border is being dragged.
    [[nodiscard]] bool IsMarked(const TableCell& cell) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] std::optional<TableCell> BorderAt(QPoint point) const;
    void UpdateCursor(QPoint point);
    void Changed();

    CTableModel& m_model;
    ColorRef m_backColor;
    std::function<void()> m_onChanged;
    int m_offset = 0;
    std::optional<TableCell> m_dragged;
    int m_lastX = 0;
};

/// The heavy right border of a marked cell.
void PaintResizeMark(QPainter& painter, const QRect& cell);

} // namespace ks
