// What the view does with the messages that are posted to it.

#include "base/messages.h"
#include "shell/runtime_view.h"

namespace ks {

void CRuntimeView::OnMessage(const Message& message) {
    const int wParam = static_cast<int>(message.wParam);
    const int lParam = static_cast<int>(message.lParam);
    switch (message.number) {
    case WM_SETFOCUS: OnSetFocus(); break;
    case WM_KS_SCREEN_COMMAND: OnScreenCommand(wParam, lParam); break;
    case WM_KS_EXCHANGE_DATA: OnExchangeData(); break;
    case WM_KS_EXCHANGE_REFRESH: OnExchangeRefresh(); break;
    default: break;
    }
}

bool CRuntimeView::PreTranslateMessage(const Message& message) {
    if (message.number != WM_KS_SET_SCAN_MESSAGE)
        return false;
    m_scanMessage = static_cast<uint32_t>(message.wParam);
    return true;
}

bool CRuntimeView::IsFrameScanMessage(uint32_t number) const {
    return (m_scanMessage != 0 && number == m_scanMessage) || number == WM_SCANNER_8065 ||
           number == WM_SCANNER_815E || number == WM_SCANNER_87E0;
}

void CRuntimeView::OnTimer(uint32_t timerId) {
    const COperand* action = GetTimers().GetTimerAction(timerId);
    if (!action)
        return;
    FireEvent(
        m_configuration.FindActionList(action->GetKind(), action->GetId(), action->GetIndex()),
        {.source = EventSource::Timer});
    ProcessEvents();
}

} // namespace ks
