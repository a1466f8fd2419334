// How a form of the configuration comes up once GoToForm has admitted the switch.

#include "base/messages.h"
#include "comm/exchange/exchange_session.h"
#include "forms/form_host.h"
#include "forms/form_wnd.h"
#include "forms/model/form.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"

namespace ks {
namespace {

/// They name a component by its id alone, which the next form may give to another.
void DropControlMessages(WindowHandle view) {
    for (const uint32_t number :
         {WM_KS_COMPONENT_CLICK, WM_KS_COMPONENT_DBLCLICK, WM_KS_COMPONENT_LEAVE, WM_KS_ENTER_KEY,
          WM_KS_TABLE_SELECT, WM_KS_LIST_CHANGED, WM_KS_EDIT_CHANGED, WM_KS_CHECK_CHANGED})
        platform::RemoveMessages(view, number, number);
}

} // namespace

void CRuntimeView::SwitchToForm(CForm& form, FormSwitch mode, bool returning) {
    CForm* oldForm = GetCurrentForm();
    const int oldScreenId = m_configuration.GetScreenId();
    if (!oldForm) {
        if (oldScreenId != SCREEN_EXCHANGE)
            form.SetReturnTarget(kNoForm);
    } else if (mode == FormSwitch::Modal || form.GetId() != oldForm->GetReturnTarget()) {
        form.SetReturnTarget(oldScreenId);
    }

    if (&form != oldForm)
        DropControlMessages(Handle());
    const bool isNew = !form.GetWindow();
    m_configuration.SetCurrentForm(&form);
    m_configuration.SetScreenId(form.GetId());
    form.CreateWnd(*m_formHost, mode == FormSwitch::Modal ? ShowMode::Modal : ShowMode::Modeless);
    if (returning)
        RestoreExchangeState();

    if (mode == FormSwitch::Modal)
        RunModalForm(form, oldForm);
    else if (oldForm && oldForm->IsModal())
        CloseForm(oldForm); // The call that opened it goes on in RunModalForm.
    else
        OpenModelessForm(form, oldForm, mode, isNew);
}

void CRuntimeView::OpenModelessForm(CForm& form, CForm* oldForm, FormSwitch mode, bool isNew) {
    ApplyFormExchangeLink(form);
    m_configuration.SetFocusedComponent(nullptr);
    form.GetTabOrder().ResetPosition();

    bool isCurrent = !isNew || RunFormEvent(form, EventKind::Initialize);
    if (isCurrent) {
        ApplyFormOpenDefaults(form);
        RefreshFormContents();
        isCurrent = RunFormEvent(form, EventKind::Open);
    }
    if (!m_running)
        return;

    if (oldForm != GetCurrentForm()) {
        if (isCurrent && mode == FormSwitch::Close)
            CloseForm(oldForm);
        else
            HideForm(oldForm);
    }
    if (!isCurrent)
        return;
    m_configuration.LoadFormPictures(&form);
    EnableFormScanner();
    form.Show(*m_formHost, ShowMode::Modeless);
    form.GetWindow()->EnsureFocus();
    UpdateScannerTarget();
}

void CRuntimeView::RunModalForm(CForm& form, CForm* opener) {
    const int levels = m_frames.GetCount();
    form.SetParentForm(opener);
    form.Show(*m_formHost, ShowMode::Modal);
    if (m_frames.GetCount() > levels)
        m_frames.Pop();

    if (CForm* current = GetLiveForm())
        ResumeForm(*current);
    else if (!m_running && m_frames.GetCount() == 1)
        StopConfiguration();
    else if (!m_running)
        CloseForm(opener);
}

bool CRuntimeView::OnFormWindowInit(CForm* parent) {
    CForm& form = *GetCurrentForm();
    CFormFrame& openerLevel = m_frames.GetTop();
    openerLevel.focusedComponent = m_configuration.GetFocusedComponent();
    if (parent)
        openerLevel.tabPosition = parent->GetTabOrder().GetPosition();
    // Or scans would go on into the opener's field.
    m_configuration.SetFocusedComponent(nullptr);
    form.GetTabOrder().ResetPosition();
    ApplyFormExchangeLink(form);
    m_frames.Push();

    if (!RunFormEvent(form, EventKind::Initialize))
        return false;
    ApplyFormOpenDefaults(form);
    if (!RunFormEvent(form, EventKind::Open))
        return false;
    if (parent)
        parent->HideWindow();
    m_configuration.LoadFormPictures(&form);
    RefreshFormContents();
    EnableFormScanner();
    return true;
}

void CRuntimeView::ResumeForm(CForm& form) {
    CComponent* focused = m_frames.GetTop().focusedComponent;
    m_configuration.SetFocusedComponent(focused);
    form.GetTabOrder().SetPosition(m_frames.GetTop().tabPosition);
    ApplyFormExchangeLink(form);
    m_configuration.LoadFormPictures(&form);
    EnableFormScanner();
    RefreshFormContents();
    form.ShowWindow();
    RestoreFocus();
    form.GetWindow()->EnsureFocus();
    UpdateScannerTarget();
}

bool CRuntimeView::RunFormEvent(const CForm& form, EventKind kind) {
    FireEvent(form.FindEventHandlers(kind));
    // The list that asked for the switch is still running, and only this gets past it.
    ProcessEvents(/*stopAtScan=*/true);
    return GetLiveForm() == &form;
}

void CRuntimeView::ApplyFormExchangeLink(const CForm& form) {
    if (m_session->IsActive() && m_session->GetConnectionKind() == ConnectionKind::Script)
        return;
    if (form.Properties().keepExchangeLink)
        ConnectExchange(ConnectionKind::Form, /*blocking=*/false, 0);
    else
        DisconnectExchange();
}

void CRuntimeView::ApplyFormOpenDefaults(const CForm& form) {
    m_refreshSuppressed = false;
    if (form.Properties().clearOnOpen)
        ResetComponentsToDefaults(kEveryDictionary);
    if (form.Properties().initialFocus != -1)
        SetFocusToComponent(form.Properties().initialFocus);
}

void CRuntimeView::RefreshFormContents() {
    ReloadDictionaryLists(kEveryDictionary);
    RefreshStatusComponents();
}

void CRuntimeView::HideForm(CForm* form) {
    if (!form)
        return;
    if (!m_settings.common.hideKeyboard)
        ShowSoftKeyboard(false);
    form->Hide();
}

void CRuntimeView::CloseForm(CForm* form) {
    HideForm(form);
    if (form)
        form->Close();
}

} // namespace ks
