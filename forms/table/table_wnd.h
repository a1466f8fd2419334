#pragma once

#include "forms/controls/control.h"
#include "forms/controls/row_list_wnd.h"
#include "forms/form_host.h"
#include "forms/model/table_model.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace ks {

class CTableHeaderWnd;
struct TableCell;

/// A dictionary's records, each drawn as the table model's grid. The program drives it with
/// SetItemCount, SetSelection and Reload; each of them has the visible rows read again, and the
/// row-drawing event run for them, once the running action list has returned to a message loop.
class CTableWnd : public CRowListWnd, public CControl {
public:
    CTableWnd(CComponent& component, CFormWnd& form);

    /// The component's model, aligned, with the widths that the user has dragged.
    [[nodiscard]] const CTableModel& GetModel() const { return m_model; }
    /// What a row shows, in model order. Empty for a row that is not in view.
    [[nodiscard]] QStringList GetRowTexts(int row) const;

    bool PreTranslateMessage(const Message& message) override;

protected:
    void FetchRows(int first, int count) override;
    [[nodiscard]] bool ReadsWithoutScript() const override;
    void PaintRow(QPainter& painter, int row, const QRect& rect) const override;
    [[nodiscard]] ColorRef BackColor() const override;
    void OnSelectedByKey() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Row {
        QStringList texts;
        CTableStyle style;
    };

    /// Empty when the table has been detached, or even deleted, meanwhile.
    [[nodiscard]] std::optional<Row> FetchRow(int row);
    [[nodiscard]] const Row* FindRow(int row) const;
    void PaintCell(QPainter& painter, const TableCell& cell, const QString& text,
                   const CTableStyle& style, bool selected) const;
    /// False outside the rows.
    bool SelectRowAt(QPoint point);
    void ReportPendingSelection();
    void OnColumnsChanged();

    CTableModel m_model;
    std::vector<ColumnSource> m_sources;
    /// Null when the component shows none.
    CTableHeaderWnd* m_header = nullptr;
    std::vector<Row> m_rows;
    int m_firstRow = 0;
    /// The row that the stylus has selected, until it lifts.
    std::optional<int> m_pendingRow;
    /// Enter went down here, and not in the control that passed the focus on.
    bool m_enterPressed = false;
};

} // namespace ks
