#include "forms/table/table_wnd.h"

#include "base/messages.h"
#include "base/translate.h"
#include "forms/form_wnd.h"
#include "forms/model/component.h"
#include "forms/picture_cache.h"
#include "forms/pictures/placement.h"
#include "forms/table/table_header_wnd.h"
#include "forms/table/table_layout.h"
#include "platform/keys.h"
#include "platform/ui/drawing.h"
#include "script/model/value.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <iterator>
#include <utility>

namespace ks {
namespace {

void CutLongTexts(QStringList& texts) {
    for (QString& text : texts)
        text.truncate(CRowListWnd::kMaxTextLength);
}

/// Everything that decides the pixels of a cell within its borders; what differs most cheaply
/// comes first, so that most of the kept cells are passed over before their texts are compared.
struct CellLook {
    QSize size;
    uint32_t alignment = 0;
    ColorRef textColor = 0;
    ColorRef backColor = 0;
    QString text;
    FontSpec font;

    bool operator==(const CellLook&) const = default;
};

/// A screen of cells of the list that follows the counted line, and the lines that it has
/// shown lately.
constexpr qsizetype kKeptCellBytes = 2 * 1024 * 1024;

CPictureCache<CellLook>& CellPictures() {
    static CPictureCache<CellLook> pictures(kKeptCellBytes);
    return pictures;
}

void PaintCellText(QPainter& painter, QRect cellRect, uint32_t alignment, const QString& text,
                   const FontSpec& fontSpec, ColorRef color) {
    constexpr int kPadding = 3;
    const uint32_t format = alignment | DT_NOPREFIX;
    QRect area = cellRect;
    if (format & DT_RIGHT)
        area.adjust(0, 0, -kPadding, 0);
    else if (!(format & DT_CENTER))
        area.adjust(kPadding, 0, 0, 0);

    const QFont font = CreateFontFromSpec(fontSpec);
    const TextPlacement placement = AlignWrappedText(text, font, area, format);
    // A wrapped text that is too tall starts above its cell.
    painter.setClipRect(cellRect.adjusted(1, 1, 0, 0));
    platform::DrawText(painter, placement.rect, text, placement.format, font, color);
    painter.setClipping(false);
}

} // namespace

CTableWnd::CTableWnd(CComponent& component, CFormWnd& form)
    : CRowListWnd(&form), CControl(*this, component, form), m_model(Properties().tableModel) {
    m_model.Align();
    for (const TableCell& cell : LayOutRow(m_model, {}))
        m_sources.push_back({cell.column->field, cell.column->format});

    const TableSize size = m_model.GetSize();
    if (Properties().showHeader && size.headerHeight > 1) {
        m_header = new CTableHeaderWnd(this, m_model, Properties().backColor,
                                       [this] { OnColumnsChanged(); });
        m_header->resize(0, size.headerHeight - 1);
        setViewportMargins(0, m_header->height(), 0, 0);
    }
    SetRowHeight(size.bodyHeight - 1);
    SetContentWidth(size.width - 1);

    // A press on the header must leave the focus where it is, so Qt may not hand it to the table
    // on any press inside; the table takes it itself from its rows, frame and scroll bars. Presses
    // on the frame reach the table itself and nothing else of it.
    setFocusPolicy(Qt::NoFocus);
    for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(horizontalScrollBar()),
                          static_cast<QWidget*>(verticalScrollBar())})
        part->installEventFilter(this);
}

QStringList CTableWnd::GetRowTexts(int row) const {
    const Row* held = FindRow(row);
    return held ? held->texts : QStringList();
}

bool CTableWnd::PreTranslateMessage(const Message& message) {
    if (!IsAttached() || message.wParam != VK_RETURN)
        return false;
    if (message.number == WM_KEYDOWN) {
        m_enterPressed = true;
        return true;
    }
    if (message.number != WM_KEYUP || !std::exchange(m_enterPressed, false))
        return false;
    PassFocus(true);
    return true;
}

void CTableWnd::FetchRows(int first, int count) {
    if (!IsAttached())
        return;
    std::vector<Row> rows;
    for (int row = first; row < first + count; ++row) {
        std::optional<Row> fetched = FetchRow(row);
        // The script may also have left the form, and would now run against another.
        if (!fetched || !isVisible())
            return;
        rows.push_back(std::move(*fetched));
    }
    m_rows = std::move(rows);
    m_firstRow = first;
}

bool CTableWnd::ReadsWithoutScript() const {
    return !Component().FindEventHandlers(EventKind::RowDraw)->HasCommands();
}

void CTableWnd::PaintRow(QPainter& painter, int row, const QRect& rect) const {
    static const Row kBlank;
    const Row* held = FindRow(row);
    const Row& shown = held ? *held : kBlank;
    const bool selected = row == GetSelection();
    qsizetype index = 0;
    for (const TableCell& cell : LayOutRow(m_model, rect.topLeft()))
        PaintCell(painter, cell, shown.texts.value(index++), shown.style, selected);
    if (selected && hasFocus() && !m_sources.empty())
        platform::DrawFocusRect(painter, platform::Shrunk(rect, 1));
}

ColorRef CTableWnd::BackColor() const {
    return Properties().backColor;
}

void CTableWnd::OnSelectedByKey() {
    Notify(WM_KS_TABLE_SELECT, GetSelection());
}

bool CTableWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        SetFocus();
    return CRowListWnd::eventFilter(watched, event);
}

void CTableWnd::mousePressEvent(QMouseEvent* event) {
    SetFocus();
    if (event->button() == Qt::LeftButton)
        SelectRowAt(event->pos());
}

void CTableWnd::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        SelectRowAt(event->pos());
}

void CTableWnd::mouseReleaseEvent(QMouseEvent*) {
    ReportPendingSelection();
}

void CTableWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    SetFocus();
    if (event->button() != Qt::LeftButton || !SelectRowAt(event->pos()))
        return;
    ReportPendingSelection();
    Notify(WM_KS_COMPONENT_DBLCLICK, GetSelection());
}

void CTableWnd::focusInEvent(QFocusEvent* event) {
    viewport()->update();
    if (IsFocusMove(*event))
        NotifyFocus(WM_KS_COMPONENT_ENTER);
}

void CTableWnd::focusOutEvent(QFocusEvent*) {
    m_enterPressed = false;
    // A box that opens under the stylus takes its release, yet the record must follow the row.
    ReportPendingSelection();
    viewport()->update();
}

void CTableWnd::resizeEvent(QResizeEvent* event) {
    CRowListWnd::resizeEvent(event);
    if (m_header) {
        const QRect rows = viewport()->geometry();
        m_header->setGeometry(rows.x(), frameWidth(), rows.width(), m_header->height());
    }
}

void CTableWnd::scrollContentsBy(int dx, int dy) {
    CRowListWnd::scrollContentsBy(dx, dy);
    if (m_header)
        m_header->SetOffset(horizontalScrollBar()->value());
}

std::optional<CTableWnd::Row> CTableWnd::FetchRow(int row) {
    const int dictionary = Properties().dictionary;
    const auto columns = std::ssize(m_sources);
    Row fetched;
    if (const Result result = Host().ReadTableRow(dictionary, row, m_sources, fetched.texts)) {
        const bool isBusy = result == RESULT_DATABASE_LOCKED;
        fetched.texts = QStringList(columns, isBusy ? Translate(u"Занят") : Translate(u"Ошибка"));
    }
    CutLongTexts(fetched.texts);
    if (ReadsWithoutScript())
        return fetched;

    CStringListValue shown(fetched.texts);
    CStringArrayValue record;
    if (Host().ReadTableRowAllFields(dictionary, row, record.GetStrings()) != RESULT_OK)
        record.SetCount(0);
    const QPointer self(this);
    Host().FireRowDrawEvent(Component(), row, shown, record, fetched.style);
    if (!self || !IsAttached())
        return std::nullopt;
    fetched.texts = shown.GetStrings();
    CutLongTexts(fetched.texts);
    return fetched;
}

const CTableWnd::Row* CTableWnd::FindRow(int row) const {
    const int index = row - m_firstRow;
    return index >= 0 && index < std::ssize(m_rows) ? &m_rows[index] : nullptr;
}

void CTableWnd::PaintCell(QPainter& painter, const TableCell& cell, const QString& text,
                          const CTableStyle& style, bool selected) const {
    const CTableColumn& column = *cell.column;
    const CTextStyle& textStyle = style.bodyStyle ? *style.bodyStyle : column.bodyStyle;
    ColorRef backColor = style.bodyBackColor.value_or(column.bodyBackColor);
    ColorRef textColor = textStyle.color;
    if (selected) {
        backColor = platform::SystemColor(hasFocus() ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        textColor = platform::SystemColor(hasFocus() ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    }
    const QRect& rect = cell.rect;
    const QRect inside = rect.adjusted(1, 1, 0, 0);
    const CellLook look{rect.size(), column.alignment, textColor, backColor, text, textStyle.font};
    CellPictures().Paint(
        painter, inside.topLeft(), inside.size(), look, Coverage::Whole, [&](QPainter& target) {
            const QRect local(-1, -1, rect.width(), rect.height());
            platform::FillRect(target, local.adjusted(1, 1, 0, 0), backColor);
            PaintCellText(target, local, column.alignment, text, textStyle.font, textColor);
        });

    if (m_header && m_header->IsMarked(cell)) {
        PaintResizeMark(painter, rect);
        return;
    }
    const ColorRef border = style.borderColor.value_or(column.borderColor);
    if (column.drawRightBorder)
        platform::FillRect(painter, {rect.right(), rect.y(), 1, rect.height()}, border);
    if (column.drawBottomBorder)
        platform::FillRect(painter, {rect.x() + 1, rect.bottom(), rect.width() - 1, 1}, border);
}

bool CTableWnd::SelectRowAt(QPoint point) {
    const int row = RowAt(point);
    if (row >= 0 && row != GetSelection()) {
        SetSelection(row);
        m_pendingRow = row;
    }
    return row >= 0;
}

void CTableWnd::ReportPendingSelection() {
    if (const std::optional<int> row = std::exchange(m_pendingRow, std::nullopt))
        Notify(WM_KS_TABLE_SELECT, *row);
}

void CTableWnd::OnColumnsChanged() {
    SetContentWidth(m_model.GetSize().width - 1);
    viewport()->update();
}

} // namespace ks
