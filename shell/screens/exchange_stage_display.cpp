#include "shell/screens/exchange_stage_display.h"

#include "comm/exchange/exchange_status.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/dialog.h"

namespace ks {

void CExchangeStageDisplay::Show(const ExchangeEvent& event) {
    switch (event.stage) {
    case EXCH_EVENT_CONNECTING:
    case EXCH_EVENT_WAITING:
    case EXCH_EVENT_CLEARING:
        if (event.stage != m_stage)
            ShowStage(event.stage);
        return;
    case EXCH_EVENT_PROTOCOL_DETECT: m_stage = event.stage; return Refresh();
    case EXCH_EVENT_ERROR: return SetError(event.GetError());
    default: break;
    }
    if (event.IsTransferBegin())
        m_showsDone = false;
    // Progress names the stage too: a probe in the middle of a transfer has shown "waiting".
    if (event.IsTransferBegin() || event.IsProgress()) {
        m_stage = event.stage;
        Refresh();
        ShowProgress(event.value1, event.value2);
    }
}

void CExchangeStageDisplay::ShowStage(ExchangeStage stage) {
    m_stage = stage;
    Refresh();
    ShowProgress(0, 0);
}

void CExchangeStageDisplay::ShowProgress(uint32_t position, uint32_t total) {
    auto& bar = m_dialog.Control<CProgressStatic>(m_barId);
    bar.SetTotal(total);
    bar.SetPos(position);
}

void CExchangeStageDisplay::SetError(Result error) {
    if (error == m_error)
        return;
    m_error = error;
    ShowStage(m_stage);
}

void CExchangeStageDisplay::ShowDone(ExchangeStage transfer) {
    m_showsDone = true;
    m_stage = EXCH_EVENT_WAITING;
    m_dialog.SetText(m_textId, ExchangeStageDoneText(transfer));
    ShowProgress(1, 1);
}

void CExchangeStageDisplay::ClearDone() {
    if (!m_showsDone)
        return;
    m_showsDone = false;
    ShowStage(m_stage);
}

void CExchangeStageDisplay::Refresh() {
    if (!m_showsDone)
        m_dialog.SetText(m_textId, ExchangeStageText(m_stage, m_error));
}

} // namespace ks
