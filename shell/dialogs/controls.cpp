#include "shell/dialogs/controls.h"

#include "base/format.h"
#include "forms/brush_table.h"
#include "platform/clock.h"
#include "platform/literals.h"
#include "shell/dialogs/look.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextLayout>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace ks {
namespace {

constexpr uint32_t kProgressPaintIntervalMs = 750;
constexpr int kFilledTextBrush = 1;
constexpr int kEmptyTextBrush = 2;

/// Fills the layout with the label's text and gives its height.
int LayOutText(QTextLayout& layout, const QLabel& label, int width) {
    QString text = label.text();
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u'\n', QChar::LineSeparator);
    QTextOption option(label.alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(text);
    layout.setFont(label.font());
    layout.setTextOption(option);

    int height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += static_cast<int>(std::ceil(line.height()));
    }
    layout.endLayout();
    return height;
}

void PaintBarPart(QPainter& painter, const QRect& bar, const QRect& part, const QString& text,
                  int systemColor, int textBrush) {
    const ColorRef fill = platform::SystemColor(systemColor);
    painter.setClipRect(part);
    painter.fillRect(part, platform::ToQColor(fill));
    painter.setPen(platform::ToQColor(TextColorFromTable(textBrush).value_or(~fill)));
    painter.drawText(bar, Qt::AlignCenter, text);
}

class CKeyboardEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        ShowKeyboard(true);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        ShowKeyboard(false);
    }

private:
    static void ShowKeyboard(bool show) {
        CRuntimeView* view = GetRuntimeView();
        if (view && !view->GetSettings().common.hideKeyboard)
            ShowSoftKeyboard(show);
    }
};

/// Qt closes an open list as soon as it hears of Enter or Escape, before the key has passed the
/// message queue; the dialog would then get the key as well. This one waits for the key itself.
class CDropDownList : public QComboBox {
public:
    explicit CDropDownList(QWidget* parent) : QComboBox(parent) {
        view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*list*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return event->type() == QEvent::ShortcutOverride;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Escape)
            return false;
        const int row = view()->currentIndex().row();
        hidePopup();
        if (key == Qt::Key_Return && row >= 0) {
            setCurrentIndex(row);
            Q_EMIT activated(row);
        }
        return true;
    }
};

template <typename Button>
QWidget* CreateButton(QWidget* parent, const std::function<void()>& onCommand) {
    auto* button = new Button(parent);
    QObject::connect(button, &Button::clicked, button, onCommand);
    return button;
}

QWidget* CreateEdit(ControlKind kind, QWidget* parent) {
    auto* edit =
        kind == ControlKind::KeyboardEdit ? new CKeyboardEdit(parent) : new QLineEdit(parent);
    edit->setTextMargins(2, 0, 2, 0);
    if (kind == ControlKind::NumberEdit)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
    if (kind == ControlKind::ReadOnlyEdit) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    return edit;
}

QWidget* CreateComboBox(QWidget* parent, const std::function<void()>& onCommand) {
    auto* combo = new CDropDownList(parent);
    QObject::connect(combo, &QComboBox::activated, combo, onCommand);
    return combo;
}

QWidget* CreateList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QWidget* CreateWidget(ControlKind kind, QWidget* parent, const std::function<void()>& onCommand) {
    switch (kind) {
    case ControlKind::Label: return new CTextStatic(parent, Qt::AlignLeft | Qt::AlignVCenter);
    case ControlKind::CenteredLabel: return new CTextStatic(parent, Qt::AlignCenter);
    case ControlKind::Group: return new QGroupBox(parent);
    case ControlKind::Button:
    case ControlKind::DefaultButton: return CreateButton<QPushButton>(parent, onCommand);
    case ControlKind::CheckBox: return CreateButton<QCheckBox>(parent, onCommand);
    case ControlKind::RadioButton: return CreateButton<QRadioButton>(parent, onCommand);
    case ControlKind::Edit:
    case ControlKind::NumberEdit:
    case ControlKind::ReadOnlyEdit:
    case ControlKind::KeyboardEdit: return CreateEdit(kind, parent);
    case ControlKind::ComboBox: return CreateComboBox(parent, onCommand);
    case ControlKind::List: return CreateList(parent);
    case ControlKind::Progress: return new CProgressStatic(parent);
    case ControlKind::Picture: break;
    }
    return new CPictureStatic(parent);
}

} // namespace

CTextStatic::CTextStatic(QWidget* parent, Qt::Alignment alignment) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(alignment);
}

int CTextStatic::heightForWidth(int width) const {
    QTextLayout layout;
    return text().isEmpty() ? 0 : LayOutText(layout, *this, width);
}

void CTextStatic::paintEvent(QPaintEvent* /*event*/) {
    QTextLayout layout;
    const int spare = std::max(0, height() - LayOutText(layout, *this, width()));
    QPainter painter(this);
    layout.draw(&painter, QPoint(0, alignment().testFlag(Qt::AlignVCenter) ? spare / 2 : 0));
}

void CProgressStatic::Reset() {
    m_percent = -1;
    m_paintedPercent = 0;
    repaint();
}

void CProgressStatic::SetPos(int64_t position) {
    static uint32_t lastPaintTick = 0;
    if (Advance(position, lastPaintTick))
        update();
}

void CProgressStatic::SetPosAndPaint(int64_t position) {
    static uint32_t lastPaintTick = 0;
    if (Advance(position, lastPaintTick))
        repaint();
}

bool CProgressStatic::Advance(int64_t position, uint32_t& lastPaintTick) {
    const bool atAnEnd = position == 0 || position >= m_total;
    m_percent =
        m_total == 0 ? -1 : static_cast<int>(std::clamp<int64_t>(position * 100 / m_total, 0, 100));
    if (!atAnEnd && m_percent <= m_paintedPercent)
        return false;
    m_paintedPercent = std::max(m_percent, 0);

    const uint32_t now = platform::TickCount();
    if (!atAnEnd && now - lastPaintTick < kProgressPaintIntervalMs)
        return false;
    lastPaintTick = now;
    return true;
}

void CProgressStatic::paintEvent(QPaintEvent* /*event*/) {
    const QString text = m_percent < 0 ? QString() : Format(u"%d %%", m_percent);
    const int split = width() * std::max(m_percent, 0) / 100;
    QPainter painter(this);
    PaintBarPart(painter, rect(), {0, 0, split, height()}, text, COLOR_HIGHLIGHT, kFilledTextBrush);
    PaintBarPart(painter, rect(), rect().adjusted(split, 0, 0, 0), text, COLOR_STATIC,
                 kEmptyTextBrush);
}

void CPictureStatic::SetPicture(QPixmap picture) {
    m_picture = std::move(picture);
    update();
}

void CPictureStatic::paintEvent(QPaintEvent* /*event*/) {
    if (m_picture.isNull())
        return;
    const QSize natural = m_picture.deviceIndependentSize().toSize();
    const QSize shown =
        natural * std::max(1, std::min(width() / natural.width(), height() / natural.height()));
    const QPoint corner((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    QPainter(this).drawPixmap(QRect(corner, shown), m_picture);
}

QWidget* CreateControl(ControlKind kind, QWidget* parent, const std::function<void()>& onCommand) {
    QWidget* control = CreateWidget(kind, parent, onCommand);
    control->setContextMenuPolicy(Qt::NoContextMenu);
    look::Apply(*control);
    return control;
}

} // namespace ks
