#include "forms/controls/control_factory.h"

#include "forms/controls/button_wnd.h"
#include "forms/controls/check_box_wnd.h"
#include "forms/controls/combo_wnd.h"
#include "forms/controls/date_time_wnd.h"
#include "forms/controls/edit_wnd.h"
#include "forms/controls/status_bar_wnd.h"
#include "forms/model/component.h"
#include "forms/table/table_wnd.h"

namespace ks {
namespace {

CControl* NewControl(CComponent& component, CFormWnd& form) {
    switch (component.GetType()) {
    case ComponentType::Edit: return new CEditWnd(component, form);
    case ComponentType::Button: return new CButtonWnd(component, form);
    case ComponentType::List: return new CComboWnd(component, form);
    case ComponentType::Table: return new CTableWnd(component, form);
    case ComponentType::CheckBox: return new CCheckBoxWnd(component, form);
    case ComponentType::DateTime: return new CDateTimeWnd(component, form);
    case ComponentType::StatusBar: return new CStatusBarWnd(component, form);
    default: return nullptr;
    }
}

} // namespace

CControl* CreateControl(CComponent& component, CFormWnd& form) {
    CControl* control = NewControl(component, form);
    if (control) {
        control->SetEnabled(component.Properties().enabled);
        control->SetVisible(component.Properties().visible);
    }
    return control;
}

} // namespace ks
