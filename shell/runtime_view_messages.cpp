// What the view does with the messages that are posted to it.

#include "base/messages.h"
#include "base/numbers.h"
#include "base/translate.h"
#include "comm/devices/device_monitors.h"
#include "data/db/locked_database.h"
#include "forms/controls/status_bar_wnd.h"
#include "forms/model/form.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/runtime_view.h"

namespace ks {
namespace {

/// Makes the record in a row current. False when it was already, or cannot be reached.
bool MoveToRow(CDictDatabase& database, int dictionary, int row) {
    int position = -1;
    const Result result = database.MoveBy(dictionary, 0, position);
    if (result == RESULT_NO_CURRENT_RECORD)
        position = -1;
    else if (result != RESULT_OK || position == row)
        return false;
    return database.MoveBy(dictionary, row - position, position) == RESULT_OK;
}

void PostStatusRefresh(const CStatusBarWnd& bar, MonitorKind kind) {
    platform::PostMessage(bar.Handle(), WM_KS_STATUSBAR_REFRESH, static_cast<WParam>(kind));
}

struct MonitorEvent {
    EventKind kind;
    CValueList parameters;
};

std::optional<MonitorEvent> ReadMonitor(const CDeviceMonitors& monitors, MonitorKind kind) {
    switch (kind) {
    case MonitorKind::Exchange:
        return {{EventKind::ExchangeStateChanged, {Int64ToText(monitors.GetExchangeState())}}};
    case MonitorKind::Servers: {
        QStringList states;
        for (const uint8_t answers : monitors.GetServerStates())
            states << Int64ToText(answers);
        return {{EventKind::ServersChanged, {CStringListValue(states)}}};
    }
    case MonitorKind::Battery:
        return {{EventKind::BatteryChanged,
                 {Int64ToText(monitors.GetBatteryPercent()),
                  Int64ToText(monitors.IsExternalPower() ? 1 : 0)}}};
    }
    return std::nullopt;
}

} // namespace

void CRuntimeView::OnMessage(const Message& message) {
    // Any list may stop the configuration under the handler that raised it.
    const auto hold = m_configuration.GetReleaseQueue().Hold();
    const int wParam = static_cast<int>(message.wParam);
    const int lParam = static_cast<int>(message.lParam);
    switch (message.number) {
    case WM_SETFOCUS: OnSetFocus(); break;
    case WM_KS_SCREEN_COMMAND: OnScreenCommand(wParam, lParam); break;

    case WM_KS_COMPONENT_ENTER: OnComponentEnter(wParam, lParam); break;
    case WM_KS_SETFOCUS_NOTIFY: OnSetFocusNotify(wParam, lParam); break;
    case WM_KS_COMPONENT_LEAVE: OnComponentLeave(wParam); break;
    case WM_KS_COMPONENT_STATE: OnComponentState(wParam, lParam != 0); break;
    case WM_KS_COMPONENT_CLICK: OnComponentEvent(wParam, EventKind::Click); break;
    case WM_KS_COMPONENT_DBLCLICK: OnComponentEvent(wParam, EventKind::DoubleClick); break;
    case WM_KS_LIST_CHANGED:
    case WM_KS_EDIT_CHANGED:
    case WM_KS_CHECK_CHANGED: OnComponentEvent(wParam, EventKind::Change); break;
    case WM_KS_TABLE_SELECT: OnTableSelect(wParam, lParam); break;

    case WM_KS_KEY: OnKey(wParam, lParam); break;
    case WM_KS_ENTER_KEY: OnEnterKey(lParam); break;
    case WM_HOTKEY: OnHotKey(message.wParam, message.lParam); break;
    case WM_KS_SCAN_DATA:
    case WM_SCANNER_06BE:
    case WM_SCANNER_0930:
    case WM_SCANNER_0B00:
    case WM_SCANNER_36E7:
    case WM_SCANNER_8065: OnScanData(message.wParam, message.lParam); break;

    case WM_KS_EXCHANGE_DATA: OnExchangeData(); break;
    case WM_KS_EXCHANGE_REFRESH: OnExchangeRefresh(); break;
    case WM_KS_MONITOR_EVENT: OnMonitorEvent(MonitorKind{message.wParam}); break;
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

bool CRuntimeView::IsLive(const CForm* form) const {
    return m_running && form && form->GetWindow();
}

CForm* CRuntimeView::GetLiveForm() const {
    return IsLive(GetCurrentForm()) ? GetCurrentForm() : nullptr;
}

CComponent* CRuntimeView::FindLiveComponent(int componentId) const {
    return GetLiveForm() ? FindComponent(componentId) : nullptr;
}

void CRuntimeView::RaiseEvent(const CEventHandler* list, const EventOptions& options) {
    FireEvent(list, options);
    ProcessEvents();
}

void CRuntimeView::OnTimer(uint32_t timerId) {
    if (const COperand* action = GetTimers().GetTimerAction(timerId)) {
        RaiseEvent(
            m_configuration.FindActionList(action->GetKind(), action->GetId(), action->GetIndex()),
            {.source = EventSource::Timer});
    }
}

void CRuntimeView::OnComponentEvent(int componentId, EventKind kind) {
    if (const CComponent* component = FindLiveComponent(componentId))
        RaiseEvent(component->FindEventHandlers(kind));
}

void CRuntimeView::OnTableSelect(int componentId, int row) {
    const CComponent* table = FindLiveComponent(componentId);
    if (!table)
        return;
    if (m_refreshSuppressed) {
        m_scriptState.GetError().code = RESULT_UPDATE_FORBIDDEN;
        ShowErrorBox(Translate(ResultText(RESULT_UPDATE_FORBIDDEN)));
        return;
    }
    const int dictionary = table->Properties().dictionary;
    if (m_database && MoveToRow(*m_database, dictionary, row)) {
        FillComponentsFromRecord(dictionary);
        RaiseEvent(table->FindEventHandlers(EventKind::Change));
    }
}

void CRuntimeView::OnMonitorEvent(MonitorKind kind) {
    // Even when nobody listens, or no later change would be posted.
    if (kind == MonitorKind::Exchange)
        m_monitors->SetExchangeStatePending(false);
    CForm* form = GetLiveForm();
    const std::optional<MonitorEvent> event = ReadMonitor(*m_monitors, kind);
    if (!form || !event)
        return;
    for (const auto& component : form->GetComponents()) {
        const auto* bar = component->GetControl<CStatusBarWnd>();
        if (!bar || GetLiveForm() != form)
            continue;
        PostStatusRefresh(*bar, kind);
        const CEventHandler* list = component->FindEventHandlers(event->kind);
        if (!list->HasCommands())
            continue;
        QueueEvent({.handler = list,
                    .form = form,
                    .component = component.get(),
                    .source = EventSource::Timer,
                    .parameters = event->parameters});
        ProcessEvents();
    }
}

void CRuntimeView::RefreshStatusComponents() {
    const CForm* form = GetLiveForm();
    if (!form)
        return;
    for (const auto& component : form->GetComponents()) {
        const auto* bar = component->GetControl<CStatusBarWnd>();
        if (!bar)
            continue;
        if (!m_monitors->IsRunning()) {
            m_monitors->Start();
            // They start from "no link", but an earlier form may have opened one.
            NotifyExchangeState();
        }
        for (const auto kind : {MonitorKind::Exchange, MonitorKind::Battery, MonitorKind::Servers})
            PostStatusRefresh(*bar, kind);
    }
}

} // namespace ks
