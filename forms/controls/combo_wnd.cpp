#include "forms/controls/combo_wnd.h"

#include "base/messages.h"
#include "forms/controls/combo_list_wnd.h"
#include "forms/form_host.h"
#include "forms/form_wnd.h"
#include "forms/model/component.h"
#include "platform/keys.h"
#include "platform/ui/drawing.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace ks {
namespace {

bool IsTap(const QEvent& event) {
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

bool AllowsTyping(const ComponentProperties& list) {
    return !list.boundList &&
           (list.inputKind == INPUT_KEYBOARD || list.inputKind == INPUT_PASSWORD ||
            list.inputKind == INPUT_SCAN_OR_KEYBOARD);
}

void PaintDropButton(QPainter& painter, const QRect& button, bool enabled, bool pressed) {
    constexpr int kArrowHeight = 4;
    const int face = pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE;
    platform::FillRect(painter, button, platform::SystemColor(face));
    platform::FrameRect(painter, button, platform::SystemColor(COLOR_WINDOWFRAME));
    const ColorRef ink = platform::SystemColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const QPoint tip = button.center() + QPoint(0, kArrowHeight / 2);
    for (int i = 0; i < kArrowHeight; ++i)
        platform::FillRect(painter, {tip.x() - i, tip.y() - i, 2 * i + 1, 1}, ink);
}

} // namespace

CComboWnd::CComboWnd(CComponent& component, CFormWnd& form)
    : QWidget(&form), CControl(*this, component, form), m_edit(new QLineEdit(this)),
      m_shield(new QWidget(&form)), m_list(new CComboListWnd(*this, m_shield)) {
    setFont(CreateFontFromSpec(Properties().textStyle.font));
    m_edit->setGeometry(platform::Shrunk(rect(), 1).adjusted(0, 0, 1 - height(), 0));
    m_edit->setFrame(false);
    m_edit->setReadOnly(!AllowsTyping(Properties()));
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->installEventFilter(this);
    UpdateColors();

    m_shield->setGeometry(form.rect());
    m_shield->setFocusPolicy(Qt::ClickFocus);
    m_shield->hide();
    m_shield->installEventFilter(this);
    // Wherever the user taps, the focus stays in the edit.
    for (QWidget* part : std::initializer_list<QWidget*>{this, m_shield, m_list})
        part->setFocusProxy(m_edit);
}

void CComboWnd::SetItemCount(int count) {
    m_list->SetItemCount(count);
}

void CComboWnd::SetCurSel(int index) {
    if (std::exchange(m_current, index) != index && m_open)
        m_list->SetSelection(index);
}

QString CComboWnd::GetText() const {
    return m_edit->text();
}

void CComboWnd::SetText(const QString& text) {
    m_edit->setText(text);
    m_edit->setCursorPosition(0);
}

void CComboWnd::ShowList(bool open) {
    if (open == m_open || (open && !SetFocus()))
        return;
    m_open = open;
    if (open) {
        m_list->setGeometry(ListRect());
        // With no current row the list opens on its first, so that Enter or Down has a row to go
        // from.
        m_list->SetSelection(std::max(m_current, 0));
        m_shield->raise();
    } else if (!m_edit->isReadOnly() && HasFocus()) {
        m_edit->selectAll();
    }
    m_shield->setVisible(open);
}

bool CComboWnd::PreTranslateMessage(const Message& message) {
    if (!IsAttached() || (message.number != WM_KEYDOWN && message.number != WM_KEYUP))
        return false;
    const auto key = static_cast<int>(message.wParam);
    const bool isRelease = message.number == WM_KEYUP;
    if (key == VK_TAB && !isRelease) {
        PassFocus(!platform::IsKeyDown(VK_SHIFT));
        return true;
    }
    return m_open ? OnKeyWhileOpen(key, isRelease) : OnKeyWhileClosed(key, isRelease);
}

bool CComboWnd::eventFilter(QObject* watched, QEvent* event) {
    if (!IsAttached())
        return false;
    if (watched == m_edit)
        return OnEditEvent(*event);
    if (!IsTap(*event))
        return false;
    ShowList(false);
    return true;
}

void CComboWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect field = m_edit->geometry();
    if (IsHighlighted()) {
        platform::FillRect(painter, field, platform::SystemColor(COLOR_HIGHLIGHT));
        platform::FrameRect(painter, field, kWhite);
        platform::DrawFocusRect(painter, platform::Shrunk(field, 1));
    } else {
        platform::FillRect(painter, field,
                           IsEnabled() ? Properties().backColor : Properties().disabledBackColor);
    }
    platform::FrameRect(painter, rect(), platform::SystemColor(COLOR_WINDOWFRAME));
    PaintDropButton(painter, ButtonRect(), IsEnabled(), m_buttonPressed);
}

void CComboWnd::mousePressEvent(QMouseEvent* event) {
    m_buttonPressed = event->button() == Qt::LeftButton && ButtonRect().contains(event->pos());
    update();
}

void CComboWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(m_buttonPressed, false) && ButtonRect().contains(event->pos()))
        ShowList(true);
    update();
}

void CComboWnd::hideEvent(QHideEvent*) {
    ShowList(false);
}

void CComboWnd::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        m_buttonPressed = false;
        ShowList(false);
    }
    QWidget::changeEvent(event);
}

bool CComboWnd::OnEditEvent(QEvent& event) {
    switch (event.type()) {
    case QEvent::FocusIn:
        UpdateColors();
        if (IsFocusMove(static_cast<QFocusEvent&>(event)))
            NotifyFocus(WM_KS_COMPONENT_ENTER);
        return false;
    case QEvent::FocusOut:
        ShowList(false);
        UpdateColors();
        return false;
    case QEvent::KeyPress:
        if (!m_open)
            return false;
        static_cast<QObject*>(m_list)->event(&event);
        event.accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (Properties().boundList)
            ShowList(true);
        return Properties().boundList;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: return Properties().boundList;
    default: return false;
    }
}

bool CComboWnd::OnKeyWhileClosed(int virtualKey, bool isRelease) {
    const bool downOpens = Host().KeepsSoftKeyboard();
    if (isRelease) {
        if (downOpens && virtualKey == VK_DOWN)
            ShowList(true);
        return false;
    }
    if (virtualKey == VK_RETURN) {
        PassFocus(true);
        return true;
    }
    if (!downOpens && (virtualKey == VK_UP || virtualKey == VK_DOWN)) {
        Step(virtualKey == VK_UP ? -1 : 1);
        return true;
    }
    return Properties().boundList;
}

bool CComboWnd::OnKeyWhileOpen(int virtualKey, bool isRelease) {
    if (virtualKey != (isRelease ? VK_SPACE : VK_RETURN))
        return false;
    Pick();
    return true;
}

void CComboWnd::OnRowTapped(int row) {
    if (!m_open)
        return;
    if (row < 0) {
        m_list->ClearSelection();
    } else if (row == m_current) {
        ShowList(false);
    } else {
        m_list->SetSelection(row);
        Pick();
    }
}

void CComboWnd::Step(int direction) {
    const int count = m_list->GetItemCount();
    if (count == 0)
        return;
    const int row = m_current < 0 ? 0 : std::clamp(m_current + direction, 0, count - 1);
    if (row != m_current)
        ChangeRow(row);
}

void CComboWnd::Pick() {
    ShowList(false);
    ChangeRow(m_list->GetSelection());
}

void CComboWnd::ChangeRow(int row) {
    if (row >= 0) {
        const std::optional<QString> text = ReadRow(row);
        if (!text)
            return;
        SetText(*text);
        if (!m_edit->isReadOnly() && HasFocus())
            m_edit->selectAll();
    }
    if (std::exchange(m_current, row) != row)
        Notify(WM_KS_LIST_CHANGED);
}

std::optional<QString> CComboWnd::ReadRow(int row) {
    if (!IsAttached())
        return std::nullopt;
    if (Host().IsRefreshSuppressed())
        return QString();
    const QPointer self(this);
    const std::optional<QString> text =
        Host().GetFieldValueForControl(static_cast<int16_t>(Properties().listDictionary),
                                       static_cast<int16_t>(Properties().listDisplayField), row);
    if (!self || !IsAttached())
        return std::nullopt;
    return text.value_or(QString()).left(CRowListWnd::kMaxTextLength);
}

QRect CComboWnd::ButtonRect() const {
    return {width() - height(), 0, height(), height()};
}

QRect CComboWnd::ListRect() const {
    const int listHeight = m_list->height();
    const int overflowBelow = platform::EndY(geometry()) + listHeight - FormWnd().height();
    const bool above = overflowBelow > 0 && overflowBelow > listHeight - y();
    return {x(), above ? y() - listHeight : platform::EndY(geometry()), width(), listHeight};
}

bool CComboWnd::IsHighlighted() const {
    return Properties().boundList && m_edit->hasFocus();
}

void CComboWnd::UpdateColors() {
    const ColorRef text =
        IsHighlighted() ? platform::SystemColor(COLOR_HIGHLIGHTTEXT) : Properties().textStyle.color;
    QPalette colors = platform::SystemPalette();
    // The background is painted here, under the edit.
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, platform::ToQColor(text));
    colors.setColor(QPalette::Disabled, QPalette::Text,
                    platform::ToQColor(Properties().disabledTextColor));
    m_edit->setPalette(colors);
    update();
}

} // namespace ks
