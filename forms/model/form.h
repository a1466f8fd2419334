#pragma once

#include "forms/model/component.h"
#include "forms/model/tab_order.h"
#include "forms/model/text_style.h"
#include "script/model/event.h"

#include <QString>

#include <memory>
#include <vector>

namespace ks {

class CFormHost;
class CFormWnd;

enum class ShowMode {
    Modal = 1,
    Modeless = 2,
    /// Whichever of the two the form was last shown in; modeless for a form never shown.
    Last = 3,
};

/// The scanner is on for the whole form.
inline constexpr int SCAN_MODE_FORM = 0;
/// It is on only while a component that accepts scans has the focus.
inline constexpr int SCAN_MODE_COMPONENT = 1;

/// What a configuration says of a form, with the defaults for what it leaves unsaid.
struct FormProperties {
    int id = 0;
    QString name;
    QString caption;
    /// Asked for before the form opens, unless empty.
    QString password;
    bool isStartForm = false;
    /// The components are reset to their defaults whenever the form opens.
    bool clearOnOpen = false;
    bool keepExchangeLink = false;
    int scanMode = SCAN_MODE_COMPONENT;
    /// The id of the component that takes the focus when the form opens; -1 for none.
    /// The runtime clears it when it drops the focus.
    int initialFocus = -1;
    int captionHeight = 20;
    CTextStyle captionStyle;
    ColorRef backColor = platform::SystemColor(COLOR_BTNFACE);
};

/// One screen of a configuration. It needs no GUI until CreateWnd. UI thread only.
class CForm {
public:
    CForm();
    CForm(const CForm&) = delete;
    CForm& operator=(const CForm&) = delete;
    /// Takes its windows with it, and ends its modal run.
    ~CForm();

    [[nodiscard]] FormProperties& Properties() { return m_properties; }
    [[nodiscard]] const FormProperties& Properties() const { return m_properties; }
    [[nodiscard]] int GetId() const { return m_properties.id; }
    [[nodiscard]] const QString& GetName() const { return m_properties.name; }
    [[nodiscard]] const QString& GetCaption() const { return m_properties.caption; }

    /// Null for an event that forms do not have.
    [[nodiscard]] CEventHandler* FindEventHandlers(EventKind kind);
    [[nodiscard]] const CEventHandler* FindEventHandlers(EventKind kind) const;

    // Components

    CComponent& AddComponent(std::unique_ptr<CComponent> component);
    /// In the configuration's order.
    [[nodiscard]] const std::vector<std::unique_ptr<CComponent>>& GetComponents() const {
        return m_components;
    }
    /// Null outside the list.
    [[nodiscard]] CComponent* GetComponent(int index) const;
    /// The first with that id, or null.
    [[nodiscard]] CComponent* FindComponentById(int id) const;
    /// -1 for one that is not this form's.
    [[nodiscard]] int IndexOfComponent(const CComponent* component) const;

    /// From the components' tab indexes, once all are added. Equal ones keep the form's order.
    void BuildTabOrder();
    [[nodiscard]] CTabOrder& GetTabOrder() { return m_tabOrder; }

    // Navigation

    /// The id of the form or built-in screen to go back to; -1 for none.
    [[nodiscard]] int GetReturnTarget() const { return m_returnTarget; }
    void SetReturnTarget(int id) { m_returnTarget = id; }
    /// The form that opened this one modally.
    [[nodiscard]] CForm* GetParentForm() const { return m_parentForm; }
    void SetParentForm(CForm* form) { m_parentForm = form; }

    // Windows

    /// Null while the form has no windows.
    [[nodiscard]] CFormWnd* GetWindow() const { return m_window; }
    [[nodiscard]] bool IsShown() const { return m_shown; }
    /// It has a window and was last shown modally.
    [[nodiscard]] bool IsModal() const { return m_window && m_showMode == ShowMode::Modal; }

    /// Makes the hidden window, unless there is one. Its controls come with it, except for
    /// ShowMode::Modal: then they are made as the run starts. The host must outlive the window.
    void CreateWnd(CFormHost& host, ShowMode mode);
    /// Makes the window when needed and shows it. A modal run returns when the form has been
    /// hidden, closed or destroyed, and leaves it without windows. Nothing happens to a form that
    /// is already shown, if either that showing or this one is modal.
    void Show(CFormHost& host, ShowMode mode);
    /// Records a showing under the same rule, without touching any window.
    void SetShowMode(ShowMode mode);
    void ClearShown() { m_shown = false; }
    /// Both end a modal run. Otherwise Hide keeps the windows, and Close destroys them.
    void Hide();
    void Close();
    /// Only the window's visibility, without the form's state. Showing also brings it to the
    /// front; hiding takes the focus away from it.
    void ShowWindow();
    void HideWindow();

private:
    friend class CFormWnd;

    [[nodiscard]] ShowMode Resolve(ShowMode mode) const;
    [[nodiscard]] bool CanShow(ShowMode mode) const;
    void CreateControls();
    void DestroyControls();

    FormProperties m_properties;
    std::vector<CEventHandler> m_eventHandlers;
    std::vector<std::unique_ptr<CComponent>> m_components;
    CTabOrder m_tabOrder;
    int m_returnTarget = -1;
    CForm* m_parentForm = nullptr;
    CFormWnd* m_window = nullptr;
    ShowMode m_showMode = ShowMode::Modeless;
    bool m_shown = false;
};

/// The untranslated name of a form's event in the script's messages; empty for any other id.
[[nodiscard]] QStringView FindFormEvent(int id);

} // namespace ks
