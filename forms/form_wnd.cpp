#include "forms/form_wnd.h"

#include "base/messages.h"
#include "forms/controls/check_box_wnd.h"
#include "forms/controls/edit_wnd.h"
#include "forms/form_host.h"
#include "forms/form_painting.h"
#include "forms/model/form.h"
#include "platform/keys.h"

#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace ks {
namespace {

bool UsesArrowKeys(const CComponent* component) {
    if (!component)
        return false;
    const ComponentType type = component->GetType();
    return type == ComponentType::Edit || type == ComponentType::List ||
           type == ComponentType::Table || type == ComponentType::DateTime;
}

bool CanTakeFocus(const CComponent& component) {
    const CControl* control = component.GetControl();
    return control && control->IsEnabled() && control->IsVisible() &&
           component.GetType() != ComponentType::StatusBar;
}

} // namespace

CFormWnd::CFormWnd(CForm& form, CFormHost& host)
    : QWidget(&host.GetViewWidget()), CMessageTarget(this), m_form(&form), m_host(host) {
    setObjectName(form.GetName());
    setPalette(platform::SystemPalette());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QRect({}, host.GetScreenSize()));
    hide();
}

bool CFormWnd::ContainsFocus() const {
    return isAncestorOf(window()->focusWidget());
}

void CFormWnd::EnsureFocus() {
    if (!ContainsFocus())
        setFocus();
}

CComponent* CFormWnd::FindNextTabControl(bool forward, bool ignoreTabStops) {
    if (!m_form)
        return nullptr;
    CTabOrder& order = m_form->GetTabOrder();
    const int others = order.GetCount() - (order.GetCurrent() < 0 ? 0 : 1);
    for (int step = 0; step < others; ++step) {
        CComponent* component = m_form->GetComponent(forward ? order.Next() : order.Previous());
        if (CanTakeFocus(*component) && (ignoreTabStops || component->Properties().tabStop))
            return component;
    }
    return nullptr;
}

void CFormWnd::MoveFocus(bool forward, bool ignoreTabStops) {
    const CComponent* next = FindNextTabControl(forward, ignoreTabStops);
    if (!next || next->GetControl()->HasFocus())
        return;
    next->GetControl()->SetFocus();
    if (auto* edit = next->GetControl<CEditWnd>())
        edit->SelectAll();
}

bool CFormWnd::PreTranslateMessage(const Message& message) {
    return m_form && message.number == WM_KEYDOWN && IsOwnWindow(message.window) &&
           OnKeyDown(static_cast<int>(message.wParam));
}

void CFormWnd::OnMessage(const Message& message) {
    if (!m_form)
        return;
    if (message.number == WM_KS_FORM_FOCUS)
        OnFormFocus();
    else if (message.number == WM_KS_DIALOG_REFRESH)
        m_host.OnFormRefresh();
}

void CFormWnd::paintEvent(QPaintEvent* event) {
    if (!m_form)
        return;
    if (std::exchange(m_firstPaint, false))
        platform::PostMessage(Handle(), WM_KS_DIALOG_REFRESH);
    QPainter painter(this);
    PaintForm(painter, rect(), event->region(), *m_form, m_host.GetPictures());
}

void CFormWnd::mousePressEvent(QMouseEvent*) {
    // A tap on the background is nobody's business, the view's least of all.
}

bool CFormWnd::focusNextPrevChild(bool) {
    // Qt would otherwise move the focus by its own order whenever a control becomes unavailable.
    return false;
}

void CFormWnd::DoModal() {
    const QPointer self(this);
    QEventLoop loop;
    m_modalLoop = &loop;
    const bool opened = m_host.OnFormWindowInit(m_form->GetParentForm());
    if (self && opened && !m_modalEnded) {
        m_form->ShowWindow();
        EnsureFocus();
        m_host.UpdateScannerTarget();
        platform::PostMessage(Handle(), WM_KS_DIALOG_REFRESH);
        loop.exec();
    }
    if (!self)
        return;
    m_modalLoop = nullptr;
    if (m_form)
        m_form->DestroyControls();
    else
        deleteLater();
}

void CFormWnd::EndModal() {
    m_modalEnded = true;
    platform::QuitLoop(*m_modalLoop);
}

void CFormWnd::HideAndDropFocus() {
    if (ContainsFocus())
        window()->focusWidget()->clearFocus();
    hide();
}

void CFormWnd::Dispose() {
    m_form = nullptr;
    HideAndDropFocus();
    if (m_modalLoop)
        EndModal();
    else
        deleteLater();
}

CComponent* CFormWnd::FocusedComponent() const {
    CComponent* focused = m_host.GetFocusedComponent();
    return m_form->IndexOfComponent(focused) >= 0 ? focused : nullptr;
}

/// A box may be the form's descendant too, and has its own use for keys.
bool CFormWnd::IsOwnWindow(WindowHandle window) const {
    const auto* widget = qobject_cast<const QWidget*>(platform::ObjectOf(window));
    if (widget == this)
        return true;
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (dynamic_cast<const CControl*>(widget))
            return true;
    }
    return false;
}

bool CFormWnd::OnKeyDown(int virtualKey) {
    switch (virtualKey) {
    case VK_TAB: MoveFocus(!platform::IsKeyDown(VK_SHIFT)); return true;
    case VK_RETURN: return OnEnterKey(FocusedComponent());
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (UsesArrowKeys(FocusedComponent()))
            return false;
        MoveFocus(virtualKey == VK_RIGHT || virtualKey == VK_DOWN, true);
        return true;
    default: return false;
    }
}

bool CFormWnd::OnEnterKey(const CComponent* focused) {
    if (!focused || !CanTakeFocus(*focused))
        return true;
    switch (focused->GetType()) {
    case ComponentType::Edit:
        if (!focused->Properties().singleLine || !focused->IsEditable())
            return false;
        platform::PostMessage(m_host.GetViewHandle(), WM_KS_ENTER_KEY, 0, focused->GetId());
        return true;
    case ComponentType::Button: return false;
    case ComponentType::CheckBox: focused->GetControl<CCheckBoxWnd>()->click(); return true;
    default: return true;
    }
}

void CFormWnd::OnFormFocus() {
    if (m_host.GetCurrentForm() != m_form || ContainsFocus())
        return;
    const CComponent* focused = FocusedComponent();
    if (!focused || !focused->GetControl() || !focused->GetControl()->SetFocus())
        setFocus();
}

} // namespace ks
