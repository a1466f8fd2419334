#include "forms/controls/control.h"

#include "forms/form_host.h"
#include "forms/form_wnd.h"
#include "forms/model/form.h"

#include <QFocusEvent>
#include <QWidget>

namespace ks {

CControl::CControl(QWidget& widget, CComponent& component, CFormWnd& form)
    : CMessageTarget(&widget), m_widget(widget), m_form(form), m_component(&component) {
    widget.setObjectName(component.GetName());
    widget.setGeometry(component.GetRect());
    widget.setFocusPolicy(Qt::ClickFocus);
    widget.setContextMenuPolicy(Qt::PreventContextMenu);
}

bool CControl::HasFocus() const {
    return m_widget.isAncestorOf(m_widget.window()->focusWidget());
}

bool CControl::SetFocus() {
    if (!IsEnabled() || !IsVisible())
        return false;
    m_widget.setFocus();
    return true;
}

bool CControl::IsEnabled() const {
    return m_widget.isEnabledTo(&m_form);
}

bool CControl::IsVisible() const {
    return !m_widget.isHidden();
}

void CControl::SetEnabled(bool enabled) {
    if (!enabled && HasFocus())
        m_form.setFocus();
    m_widget.setEnabled(enabled);
}

void CControl::SetVisible(bool visible) {
    if (!visible && HasFocus())
        m_form.setFocus();
    m_widget.setVisible(visible);
}

const ComponentProperties& CControl::Properties() const {
    return m_component->Properties();
}

CFormHost& CControl::Host() const {
    return m_form.GetHost();
}

void CControl::Notify(uint32_t message, LParam lParam) const {
    // The view looks the id up in the current form, where it may be another component's.
    if (IsAttached() && Host().GetCurrentForm() == m_component->GetForm())
        platform::PostMessage(Host().GetViewHandle(), message, m_component->GetId(), lParam);
}

void CControl::NotifyFocus(uint32_t message) const {
    if (IsAttached())
        Notify(message, m_component->GetForm()->GetId());
}

void CControl::PassFocus(bool forward) const {
    if (const CComponent* next = m_form.FindNextTabControl(forward))
        next->GetControl()->SetFocus();
}

bool CControl::IsFocusMove(const QFocusEvent& event) {
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::MenuBarFocusReason;
}

} // namespace ks
