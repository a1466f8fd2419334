#pragma once

#include "platform/messages.h"

#include <cstdint>

class QFocusEvent;
class QWidget;

namespace ks {

class CComponent;
class CFormHost;
class CFormWnd;
struct ComponentProperties;

/// What the windows of all components have in common. Each control is also a QWidget, a child of
/// its form's window, whose object name is its component's.
class CControl : public platform::CMessageTarget {
public:
    [[nodiscard]] QWidget& Widget() const { return m_widget; }

    /// The control or a part of it.
    [[nodiscard]] bool HasFocus() const;
    /// False, with the focus left where it is, for a control that is disabled or hidden.
    /// It works while the form's window is still hidden.
    bool SetFocus();

    [[nodiscard]] bool IsEnabled() const;
    /// Its own state, whatever its form's.
    [[nodiscard]] bool IsVisible() const;
    /// A control that has the focus hands it to the form's window before it becomes unavailable.
    void SetEnabled(bool enabled);
    void SetVisible(bool visible);

    /// For the form, as it destroys its windows: from now on the control posts nothing and touches
    /// neither its component nor the host.
    void Detach() { m_component = nullptr; }

protected:
    /// `widget` is the control itself, already a child of `form`.
    CControl(QWidget& widget, CComponent& component, CFormWnd& form);

    /// Ask after anything that may have run an action list, and in whatever was posted.
    [[nodiscard]] bool IsAttached() const { return m_component != nullptr; }
    /// Only while attached.
    [[nodiscard]] CComponent& Component() const { return *m_component; }
    [[nodiscard]] const ComponentProperties& Properties() const;
    [[nodiscard]] CFormHost& Host() const;
    [[nodiscard]] CFormWnd& FormWnd() const { return m_form; }

    /// Posts to the view, with the component's id in wParam.
    void Notify(uint32_t message, LParam lParam = 0) const;
    /// Likewise, with the form's id in lParam.
    void NotifyFocus(uint32_t message) const;
    /// To the next or the previous tab stop, if there is another.
    void PassFocus(bool forward) const;
    /// False when a menu or calendar only borrows the focus, or gives it back.
    [[nodiscard]] static bool IsFocusMove(const QFocusEvent& event);

private:
    QWidget& m_widget;
    CFormWnd& m_form;
    CComponent* m_component;
};

} // namespace ks
