#include "shell/dialogs/dialog.h"

#include "forms/brush_table.h"
#include "platform/keys.h"
#include "platform/ui/drawing.h"
#include "shell/dialogs/look.h"
#include "shell/display_metrics.h"
#include "shell/main_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QHideEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace ks {
namespace {

constexpr int kControlFontSize = 15;

/// Innermost last.
std::vector<CDialog*> modalDialogs;

} // namespace

/// One modal run, and the sheet under its dialog that keeps taps from the rest of the program.
/// As a child of the main frame it needs no window manager for its place or its focus.
class CDialog::CModalRun : public QWidget {
public:
    explicit CModalRun(CDialog& dialog)
        : QWidget(GetMainFrame()), m_dialog(dialog),
          m_previousFocus(parentWidget() ? window()->focusWidget() : nullptr) {
        setGeometry({{}, GetDisplayMetrics().screen});
        const QPoint place = dialog.pos();
        dialog.setParent(this);
        dialog.move(place);
        dialog.installEventFilter(this);
        dialog.m_run = this;
        modalDialogs.push_back(&dialog);
    }

    ~CModalRun() override {
        m_dialog.m_run = nullptr;
        m_dialog.setParent(nullptr);
    }

    int Run() {
        m_dialog.OnPrepareDialog();
        if (!m_result)
            Present();
        if (!m_result)
            m_loop.exec();
        End(IDCANCEL);
        return *m_result;
    }

    /// Takes effect at once, even when other loops must end before this one can.
    void End(int result) {
        if (m_result)
            return;
        m_result = result;
        std::erase(modalDialogs, &m_dialog);
        if (m_previousFocus)
            m_previousFocus->setFocus();
        hide();
        if (m_loop.isRunning())
            platform::QuitLoop(m_loop);
    }

    void SetFocusToRestore(QWidget* widget) { m_previousFocus = widget; }

protected:
    bool eventFilter(QObject* /*dialog*/, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            update();
        return false;
    }

    void paintEvent(QPaintEvent* /*event*/) override {
        if (m_dialog.isVisible())
            QPainter(this).fillRect(rect(), look::kShade);
    }

    bool focusNextPrevChild(bool /*next*/) override { return true; }

private:
    void Present() {
        show();
        m_dialog.show();
        if (isWindow())
            activateWindow();
        m_dialog.setFocus();
        m_dialog.focusNextPrevChild(true);
        m_dialog.OnInitDialog();
    }

    CDialog& m_dialog;
    QPointer<QWidget> m_previousFocus;
    QEventLoop m_loop;
    std::optional<int> m_result;
};

CDialog::CDialog(QWidget* parent, QSize size, QString caption, ControlTable controls)
    : QWidget(parent), CMessageTarget(this), m_caption(std::move(caption)) {
    const CDisplayMetrics& metrics = GetDisplayMetrics();
    const QSize margin = (kStandardScreen - size) / 2;
    hide();
    setGeometry(metrics.Scale({QPoint(margin.width(), margin.height()), size}));
    setPalette(look::Palette());
    setFont(look::Font(metrics.IsNonStandardScreen() ? metrics.firstFontSize : kControlFontSize));
    setAutoFillBackground(true);
    InitControls(controls);
}

CDialog::~CDialog() = default;

void CDialog::SetCaption(const QString& caption) {
    m_caption = caption;
    update();
}

int CDialog::DoModal() {
    return CModalRun(*this).Run();
}

void CDialog::EndDialog(int result) {
    if (m_run)
        m_run->End(result);
}

CDialog* CDialog::ActiveModal() {
    return modalDialogs.empty() ? nullptr : modalDialogs.back();
}

bool CDialog::RedirectToModal(const Message& message) {
    CDialog* modal = ActiveModal();
    if (!modal || !IsKeyMessage(message) || QApplication::activePopupWidget())
        return false;
    auto* target = qobject_cast<QWidget*>(platform::ObjectOf(message.window));
    if (target == modal || modal->isAncestorOf(target))
        return false;

    if (target && target->hasFocus())
        DeferFocus(target);
    QWidget* control = modal->focusWidget() ? modal->focusWidget() : modal;
    platform::PostMessage(platform::HandleOf(control), message.number, message.wParam,
                          message.lParam);
    control->setFocus();
    return true;
}

bool CDialog::DeferFocus(QWidget* widget) {
    CDialog* modal = ActiveModal();
    if (modal)
        modal->m_run->SetFocusToRestore(widget);
    return modal != nullptr;
}

void CDialog::ShowOnTop() {
    m_shade = std::make_unique<QWidget>(GetMainFrame());
    m_shade->setGeometry({{}, GetDisplayMetrics().screen});
    m_shade->setPalette(QPalette(look::kShade, look::kShade));
    m_shade->setAutoFillBackground(true);
    m_shade->show();

    const QPoint place = pos();
    setParent(GetMainFrame());
    move(place);
    show();
    raise();
    // The frame itself may be waiting for its first paint.
    platform::ProcessPaintEvents();
    window()->repaint();
}

void CDialog::hideEvent(QHideEvent* event) {
    // A spontaneous one only tells that the whole program was minimised.
    if (!event->spontaneous())
        m_shade.reset();
}

bool CDialog::PreTranslateMessage(const Message& message) {
    // An open drop-down list has the keys to itself.
    if (!IsKeyMessage(message) || QApplication::activePopupWidget())
        return false;
    if (!isVisible())
        return true;
    if (message.number != WM_KEYDOWN)
        return false;
    const int key = static_cast<int>(message.wParam);
    // A held Enter must not run through one dialog after another.
    if (key == VK_RETURN && (message.lParam & kKeyRepeatFlag))
        return true;
    return OnKeyDown(key) || HandleDialogKey(key);
}

bool CDialog::HandleDialogKey(int virtualKey) {
    const Entry* focused = FocusedEntry();
    const QWidget* widget = focused ? focused->widget : nullptr;
    const bool forward = virtualKey == VK_DOWN || virtualKey == VK_RIGHT;
    switch (virtualKey) {
    case VK_RETURN: OnEnterKey(); return true;
    case VK_LEFT:
    case VK_RIGHT: return !dynamic_cast<const QLineEdit*>(widget) && focusNextPrevChild(forward);
    case VK_UP:
    case VK_DOWN:
        if (const auto* list = dynamic_cast<const QTreeWidget*>(widget)) {
            // The arrows step through the rows, and on beyond the last one.
            const int row = GetSelection(focused->id) + (forward ? 1 : -1);
            if (row >= 0 && row < list->topLevelItemCount()) {
                SetSelection(focused->id, row);
                return true;
            }
        }
        return (!focused || focused->kind != ControlKind::ComboBox) && focusNextPrevChild(forward);
    default: return false;
    }
}

void CDialog::OnEnterKey() {
    const Entry* focused = FocusedEntry();
    auto* button = focused ? dynamic_cast<QAbstractButton*>(focused->widget) : nullptr;
    const auto fallback = std::ranges::find(m_controls, ControlKind::DefaultButton, &Entry::kind);
    if (!button && fallback != m_controls.end())
        button = &Control<QAbstractButton>(fallback->id);
    if (button)
        button->click();
}

void CDialog::OnMessage(const Message& message) {
    // A second tap may still be on its way when the first has closed or covered the dialog.
    if (message.number == WM_COMMAND && isVisible() && (!ActiveModal() || ActiveModal() == this))
        OnCommand(static_cast<int>(message.wParam));
}

// Always true, so that Qt never takes the focus out of the dialog, not even when it is hidden.
bool CDialog::focusNextPrevChild(bool next) {
    const auto count = std::ssize(m_controls);
    const Entry* focused = FocusedEntry();
    ptrdiff_t index = focused ? focused - m_controls.data() : (next ? -1 : 0);
    for (ptrdiff_t step = 0; step < count; ++step) {
        index = (index + (next ? 1 : count - 1)) % count;
        const Entry& entry = m_controls[static_cast<size_t>(index)];
        if (entry.widget->isVisible() && entry.widget->isEnabled() &&
            entry.widget->focusPolicy() != Qt::NoFocus) {
            FocusControl(entry.id);
            break;
        }
    }
    return true;
}

void CDialog::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintCaption(painter, {0, 0, width(), GetDisplayMetrics().rowHeight});
    painter.setPen(QPen(platform::ToQColor(CaptionBandColor()), 1, Qt::SolidLine, Qt::SquareCap,
                        Qt::MiterJoin));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRect(QRectF(rect()).adjusted(.5, .5, -.5, -.5));
}

void CDialog::PaintCaption(QPainter& painter, const QRect& band) {
    if (m_caption.isEmpty())
        return;
    painter.fillRect(band, platform::ToQColor(CaptionBandColor()));
    // Without DT_SINGLELINE the text starts at the band's top.
    platform::DrawText(painter, band, m_caption, DT_CENTER | DT_VCENTER | kCaptionFormat,
                       look::Font(GetDisplayMetrics().secondFontSize, true), look::kCaptionText);
}

int RunModalDialog(CDialog& dialog) {
    const int result = dialog.DoModal();
    platform::DrainInputMessages();
    return result;
}

CWaitCursor::CWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace ks
