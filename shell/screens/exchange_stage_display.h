#pragma once

#include "comm/exchange/exchange_event.h"

namespace ks {

class CDialog;

/// The state text and the progress bar that both exchange screens have.
class CExchangeStageDisplay {
public:
    CExchangeStageDisplay(CDialog& dialog, int textId, int barId)
        : m_dialog(dialog), m_textId(textId), m_barId(barId) {}

    /// Shows what an event means on either screen; ending a transfer is left to them.
    void Show(const ExchangeEvent& event);
    /// With a blank bar.
    void ShowStage(ExchangeStage stage);
    void ShowProgress(uint32_t position, uint32_t total);
    void SetError(Result error);

    /// Shows a transfer as complete. Until ClearDone its text stays, whatever the stage.
    void ShowDone(ExchangeStage transfer);
    void ClearDone();

private:
    void Refresh();

    CDialog& m_dialog;
    const int m_textId;
    const int m_barId;
    ExchangeStage m_stage = EXCH_EVENT_CONNECTING;
    Result m_error = RESULT_OK;
    bool m_showsDone = false;
};

} // namespace ks
