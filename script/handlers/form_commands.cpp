// Opening, closing and refreshing forms; the focus, availability and visibility of components.

#include "forms/form_wnd.h"
#include "forms/model/form.h"
#include "script/handlers/command_call.h"
#include "shell/runtime_view.h"
#include "shell/screens/main_menu_dialog.h"

#include <algorithm>

namespace ks {
namespace {

/// Hands `change` the command's component, or each of the form's for a negative id, and whether it
/// is to be available or visible.
template <typename Change>
bool ChangeComponents(const CRuntimeView& view, const CCommandCall& call, Change change) {
    enum { kComponent, kState };
    const auto changeOne = [&](CComponent& component) {
        if (!component.HasWindow()) {
            return call.Fail(RESULT_NO_COMPONENT_WINDOW,
                             {OperandKind::Component, component.GetId()});
        }
        change(component, call.Int(kState) == 0);
        return true;
    };

    const int id = call.Int(kComponent);
    if (const CForm* form = view.GetCurrentForm(); form && id < 0) {
        return std::ranges::all_of(form->GetComponents(),
                                   [&](const auto& component) { return changeOne(*component); });
    }
    CComponent* component = view.FindComponent(id);
    return component ? changeOne(*component)
                     : call.Fail(RESULT_COMPONENT_NOT_FOUND, {OperandKind::Component, id});
}

void FocusNeighbour(CRuntimeView& view, bool forward) {
    const CForm* form = view.GetCurrentForm();
    if (!form || !form->GetWindow())
        return;
    if (const CComponent* next = form->GetWindow()->FindNextTabControl(forward))
        view.SetFocusToComponent(next->GetId());
}

} // namespace

bool CRuntimeView::CmdFormOpen(CCommandCall& call) {
    return GoToForm(call.Int(0));
}

bool CRuntimeView::CmdFormOpenModal(CCommandCall& call) {
    return GoToForm(call.Int(0), FormSwitch::Modal);
}

bool CRuntimeView::CmdExchangeFormOpen(CCommandCall& /*call*/) {
    return GoToForm(SCREEN_EXCHANGE);
}

bool CRuntimeView::CmdFormPrevious(CCommandCall& /*call*/) {
    return GoToForm(kPreviousForm);
}

bool CRuntimeView::CmdFormClose(CCommandCall& /*call*/) {
    return GoToForm(kPreviousForm, FormSwitch::Close);
}

bool CRuntimeView::CmdGoToSystemMenu(CCommandCall& /*call*/) {
    return GoToForm(SCREEN_MAIN_MENU);
}

bool CRuntimeView::CmdGoToMainMenu(CCommandCall& /*call*/) {
    return GoToForm(SCREEN_START_FORM);
}

bool CRuntimeView::CmdGoToOperatingSystem(CCommandCall& /*call*/) {
    auto& menu = GetScreen<CMainMenuDialog>();
    menu.RequestExit();
    const bool switched = GoToForm(SCREEN_MAIN_MENU);
    menu.RequestExit(false);
    return switched;
}

bool CRuntimeView::CmdFormClear(CCommandCall& call) {
    ResetComponentsToDefaults(call.Int(0));
    return true;
}

bool CRuntimeView::CmdFormRefresh(CCommandCall& call) {
    m_refreshSuppressed = false;
    RefreshBoundComponents(call.Int(0));
    return true;
}

bool CRuntimeView::CmdSuppressRefresh(CCommandCall& /*call*/) {
    m_refreshSuppressed = true;
    return true;
}

bool CRuntimeView::CmdProcessEvents(CCommandCall& /*call*/) {
    ProcessEvents(/*stopAtScan=*/true);
    return true;
}

bool CRuntimeView::CmdEventHandled(CCommandCall& call) {
    call.Context().handled = true;
    return true;
}

bool CRuntimeView::CmdSetFocus(CCommandCall& call) {
    SetFocusToComponent(call.Int(0));
    return true;
}

bool CRuntimeView::CmdComponentDisable(CCommandCall& call) {
    return ChangeComponents(*this, call, [this](CComponent& component, bool available) {
        component.SetEnabled(available);
        OnComponentState(component.GetId(), available);
    });
}

bool CRuntimeView::CmdComponentHide(CCommandCall& call) {
    return ChangeComponents(
        *this, call, [](CComponent& component, bool visible) { component.SetVisible(visible); });
}

bool CRuntimeView::CmdComponentNext(CCommandCall& /*call*/) {
    FocusNeighbour(*this, /*forward=*/true);
    return true;
}

bool CRuntimeView::CmdComponentPrevious(CCommandCall& /*call*/) {
    FocusNeighbour(*this, /*forward=*/false);
    return true;
}

} // namespace ks
