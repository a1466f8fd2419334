// The view's side of an exchange with the PC: the exchange window, and pausing the configuration.

#include "base/messages.h"
#include "base/system_library.h"
#include "base/translate.h"
#include "comm/exchange/exchange_session.h"
#include "data/db/locked_database.h"
#include "shell/exchange_notifier.h"
#include "shell/runtime_view.h"
#include "shell/screens/exchange_dialog.h"
#include "shell/screens/exchange_progress_dialog.h"

namespace ks {

void CRuntimeView::ShowExchangeScreen() {
    m_adapter.ScanDisable();
    CForm* form = GetCurrentForm();
    HideForm(form);
    m_notifier->Deliver();
    m_configuration.SetCurrentForm(nullptr);
    m_configuration.SetScreenId(SCREEN_EXCHANGE);

    const bool loadsConfiguration = m_previousFormId == kNoForm;
    if (loadsConfiguration)
        m_session->Attach(m_database.get(), *m_notifier);
    if (form)
        SaveExchangeState();
    auto& window = GetScreen<CExchangeDialog>();
    window.SetCaption(Translate(loadsConfiguration ? u"Загрузка конфигурации" : u"Обмен данными"));
    window.ShowScreen();

    const QString& port = m_settings.communication.portName;
    if (port.isEmpty() || port == u"NONE")
        return window.ShowStage(EXCH_EVENT_NO_DEVICE);
    window.ShowStage(EXCH_EVENT_CONNECTING);
    // Connecting may take seconds.
    platform::ProcessPaintEvents();
    DisconnectExchange();
    if (!ConnectExchange(ConnectionKind::Form, /*blocking=*/false, 0)) {
        m_notifier->Deliver();
        window.ShowStage(EXCH_EVENT_ERROR);
    }
}

void CRuntimeView::OnExchangeData() {
    if (!m_running || !m_session->PauseMode() || !m_session->TakePauseRequest())
        return;
    platform::RemoveMessages(Handle(), WM_KS_EXCHANGE_DATA, WM_KS_EXCHANGE_DATA);
    RunExchangePause(nullptr);
    ResumeAfterExchange();
}

void CRuntimeView::OnExchangeRefresh() {
    if (m_session->PauseMode() || !m_database)
        return;
    platform::RemoveMessages(Handle(), WM_KS_EXCHANGE_REFRESH, WM_KS_EXCHANGE_REFRESH);
    RefreshBoundComponents(kEveryDictionary);
    RestoreFocus();
}

Result CRuntimeView::RunExchangePause(const ExchangeRequest* request) {
    GetTimers().StopAll();
    if (m_database)
        m_database->SuspendAutoSave();
    const Milliseconds showDelay(m_settings.communication.blockedWindowDefferedShowTimeout);
    const Result result = CExchangeProgressDialog(*this, request).RunModal(showDelay);
    if (m_database)
        m_database->ResumeAutoSave();
    return result;
}

void CRuntimeView::ResumeAfterExchange() {
    if (m_running) {
        RefreshBoundComponents(kEveryDictionary);
        RestoreFocus();
        GetTimers().RestartAll();
    }
    m_session->GetStatusWord() = PauseStatus::Idle;
}

} // namespace ks
