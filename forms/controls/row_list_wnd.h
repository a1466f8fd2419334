#pragma once

#include "platform/ui/colors.h"

#include <QAbstractScrollArea>

#include <optional>

namespace ks {

/// A framed, scrolling list of equally high rows, one of which may be selected. It holds no data:
/// whenever other rows come into view, a posted task has the derived class read just those.
/// Reading may run a script or show a box, which is why painting never does it; a list whose
/// reading does neither reads as the next paint of its window begins, and its rows show in it.
class CRowListWnd : public QAbstractScrollArea {
public:
    /// Longer texts of rows are cut.
    static constexpr qsizetype kMaxTextLength = 255;

    [[nodiscard]] int GetItemCount() const { return m_itemCount; }
    /// Drops a selection that lies beyond the count, and reads the rows again.
    void SetItemCount(int count);

    /// -1 for none.
    [[nodiscard]] int GetSelection() const { return m_selection; }
    /// Scrolls the row into view; a row outside the list clears the selection and scrolls to the
    /// top. It is not reported as the user's choice.
    void SetSelection(int row);

    /// Without scrolling.
    void ClearSelection();

    /// Reads the visible rows again and repaints. Requests that pile up make one reading.
    void Reload();

    [[nodiscard]] int GetTopRow() const;
    /// In the viewport.
    [[nodiscard]] QRect GetRowRect(int row) const;

protected:
    explicit CRowListWnd(QWidget* parent);

    /// At least 1 pixel. The list has its final size and margins by then.
    void SetRowHeight(int height);
    /// Rows wider than the viewport scroll sideways.
    void SetContentWidth(int width);
    /// -1 outside the rows.
    [[nodiscard]] int RowAt(QPoint point) const;

    /// Replaces the rows that are held. The list may be deleted before it returns.
    virtual void FetchRows(int first, int count) = 0;
    /// Whether reading the rows runs no script and shows no box: then it may run as a paint
    /// begins.
    [[nodiscard]] virtual bool ReadsWithoutScript() const { return false; }
    /// A row that is not held yet stays blank.
    virtual void PaintRow(QPainter& painter, int row, const QRect& rect) const = 0;
    [[nodiscard]] virtual ColorRef BackColor() const = 0;
    /// A navigation key has moved the selection.
    virtual void OnSelectedByKey() {}

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Range {
        int first = 0;
        int count = 0;

        bool operator==(const Range&) const = default;
    };

    /// Whole rows, at least 1.
    [[nodiscard]] int RowsPerPage() const;
    /// A row that is cut off at the bottom included.
    [[nodiscard]] Range VisibleRows() const;
    void UpdateScrollBars();
    void EnsureVisible(int row);
    void RunFetch();

    int m_itemCount = 0;
    int m_selection = -1;
    int m_rowHeight = 1;
    int m_contentWidth = 0;
    /// The viewport's size. Qt settles that only some events after showing, and the program selects
    /// a row before.
    QSize m_room{0, 0};
    /// From the request until the rows are read.
    bool m_fetchPending = false;
    /// The width of the vertical scroll bar and the height of the horizontal one, while the style
    /// and the font stay.
    std::optional<QSize> m_barBreadths;
};

} // namespace ks
