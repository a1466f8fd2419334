// The view's services to the interpreter and the command handlers.

#include "base/translate.h"
#include "forms/model/form.h"
#include "script/model/command_table.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"

namespace ks {
namespace {

constexpr int kKeyboardAlways = 1;
constexpr int kKeyboardNever = 2;

bool WantsSoftKeyboard(const ComponentProperties& component, const CommonSettings& settings) {
    const bool takesText = component.type == ComponentType::Edit ||
                           (component.type == ComponentType::List && !component.boundList);
    if (!takesText || component.inputKind == INPUT_SCAN || component.inputKind == INPUT_READ_ONLY)
        return false;
    return component.keyboardMode == kKeyboardAlways ||
           (component.keyboardMode != kKeyboardNever && !settings.hideKeyboard);
}

} // namespace

QString CRuntimeView::FormatLastError() {
    const ErrorLocationInfo& location = m_scriptState.GetError().location;
    const CommandInfo* command = FindCommandInfo(location.commandId);
    QStringList parts{
        command ? Translate(command->name) : u'<' + Translate(u"неизвестное действие") + u'>',
        location.operand.GetKind() > OperandKind::None ? DescribeOperand(location.operand)
                                                       : QString(),
        FormatStateError(m_scriptState)};
    parts.removeAll(QString());
    return parts.join(u": ");
}

void CRuntimeView::HideForm(CForm* form) {
    if (form && !m_settings.common.hideKeyboard)
        ShowSoftKeyboard(false);
    if (form)
        form->Hide();
}

void CRuntimeView::UpdateSoftKeyboard(const CComponent& component) {
    if (&component == m_configuration.GetFocusedComponent())
        ShowSoftKeyboard(WantsSoftKeyboard(component.Properties(), m_settings.common));
}

} // namespace ks
