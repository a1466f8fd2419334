// Which component has the focus, and the events that its moves raise.

#include "base/system_library.h"
#include "base/translate.h"
#include "forms/controls/edit_wnd.h"
#include "forms/form_wnd.h"
#include "forms/model/form.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"
#include "shell/user_log.h"

#include <algorithm>

namespace ks {
namespace {

constexpr int kKeyboardAlways = 1;
constexpr int kKeyboardNever = 2;

bool WantsSoftKeyboard(const ComponentProperties& component, const CommonSettings& settings) {
    const bool takesText = component.type == ComponentType::Edit ||
                           (component.type == ComponentType::List && !component.boundList);
    // Only the kinds that take typing; a number that no kind has takes none.
    const bool typed = component.inputKind == INPUT_KEYBOARD ||
                       component.inputKind == INPUT_SCAN_OR_KEYBOARD ||
                       component.inputKind == INPUT_PASSWORD;
    if (!takesText || !typed)
        return false;
    return component.keyboardMode == kKeyboardAlways ||
           (component.keyboardMode != kKeyboardNever && !settings.hideKeyboard);
}

bool HasFocus(const CComponent& component) {
    return component.GetControl() && component.GetControl()->HasFocus();
}

bool HasFocusedControl(const CForm& form) {
    return std::ranges::any_of(form.GetComponents(),
                               [](const auto& component) { return HasFocus(*component); });
}

void SelectInTabOrder(const CComponent& component) {
    CForm& form = *component.GetForm();
    form.GetTabOrder().SelectComponent(form.IndexOfComponent(&component));
}

} // namespace

void CRuntimeView::OnComponentEnter(int componentId, int formId) {
    CComponent* component = FindLiveComponent(componentId);
    if (component && component->GetForm()->GetId() == formId && HasFocus(*component))
        EnterComponent(*component);
}

void CRuntimeView::OnSetFocusNotify(int componentId, int formId) {
    const CForm* form = GetLiveForm();
    if (!form || form->GetId() != formId)
        return;
    if (CComponent* component = form->FindComponentById(componentId)) {
        EnterComponent(*component);
    } else if (m_logEnabled) {
        m_userLog->LogError(Format(u"OnComponentEventSetFocusNotify: %s[ID = %d] %s[ID = %d] %s!",
                                   Translate(u"компонент"), componentId, Translate(u"на форме"),
                                   formId, Translate(u"не обнаружен")));
    }
}

void CRuntimeView::EnterComponent(CComponent& component) {
    if (component.GetControl() && !component.GetControl()->IsEnabled())
        return DropFocus();
    m_configuration.SetFocusedComponent(&component);
    SelectInTabOrder(component);
    if (HasFocus(component))
        UpdateSoftKeyboard(component);
    UpdateScannerTarget();
    RaiseEvent(component.FindEventHandlers(EventKind::Enter));
}

void CRuntimeView::OnComponentLeave(int componentId) {
    const CComponent* component = FindLiveComponent(componentId);
    if (!component)
        return;
    m_configuration.SetFocusedComponent(nullptr);
    RaiseEvent(component->FindEventHandlers(EventKind::Leave));
    ShowSoftKeyboard(false);
    // The control that has the focus now is about to report. Were the scanner switched off until
    // then, a scan in between would be lost.
    const CForm* form = GetLiveForm();
    if (form && form->Properties().scanMode == SCAN_MODE_COMPONENT && !HasFocusedControl(*form))
        m_adapter.ScanDisable();
}

void CRuntimeView::OnComponentState(int componentId, bool available) {
    const CComponent* component = FindLiveComponent(componentId);
    if (available || !component || component != m_configuration.GetFocusedComponent())
        return;
    const CControl* control = component->GetControl();
    if (control && !(control->IsVisible() && control->IsEnabled()))
        DropFocus();
}

void CRuntimeView::DropFocus() {
    CForm& form = *GetCurrentForm();
    m_configuration.SetFocusedComponent(nullptr);
    form.Properties().initialFocus = -1;
    form.GetTabOrder().ResetPosition();
    form.GetWindow()->setFocus();
    ShowSoftKeyboard(false);
    UpdateScannerTarget();
}

void CRuntimeView::SetFocusToComponent(int componentId) {
    CComponent* component = FindComponent(componentId);
    if (!component || !component->HasWindow()) {
        if (m_logEnabled)
            m_userLog->LogError(Translate(u"ФокусУстановить: компонент не найден."));
        return;
    }
    CControl* control = component->GetControl();
    if (control && component->GetType() != ComponentType::StatusBar && !control->SetFocus()) {
        // The rest of the list may yet make it available.
        platform::PostTask(Handle(), [this, componentId] {
            OnComponentState(componentId, /*available=*/false);
            RestoreFocus();
        });
    }
    if (auto* edit = component->GetControl<CEditWnd>())
        edit->SelectAll();
    m_configuration.SetFocusedComponent(component);
    SelectInTabOrder(*component);
}

void CRuntimeView::RestoreFocus() {
    const CComponent* focused = m_configuration.GetFocusedComponent();
    if (focused && focused->GetForm() == GetLiveForm() && focused->GetControl() &&
        !HasFocus(*focused))
        focused->GetControl()->SetFocus();
}

void CRuntimeView::UpdateSoftKeyboard(const CComponent& component) {
    if (&component == m_configuration.GetFocusedComponent())
        ShowSoftKeyboard(WantsSoftKeyboard(component.Properties(), m_settings.common));
}

} // namespace ks
