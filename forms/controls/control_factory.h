#pragma once

namespace ks {

class CComponent;
class CControl;
class CFormWnd;

/// The control that the component's type calls for, owned by the form's window. Null for a
/// windowless type.
[[nodiscard]] CControl* CreateControl(CComponent& component, CFormWnd& form);

} // namespace ks
