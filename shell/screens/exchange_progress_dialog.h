#pragma once

#include "platform/timer.h"
#include "shell/dialogs/dialog.h"
#include "shell/screens/exchange_stage_display.h"

#include <string>

namespace ks {

class CRuntimeView;

struct ExchangeRequest {
    uint32_t eventNumber = 0;
    /// Windows-1251.
    std::string text;
    Milliseconds timeout{};
};

/// Holds the user back while the PC works on a blocking link. It lives for one pause or request.
class CExchangeProgressDialog : public CDialog {
public:
    static constexpr int kCancelId = 1244;
    static constexpr int kStateId = 1245;
    static constexpr int kProgressId = 1246;

    /// With a request the dialog sends it, and lasts until the PC ends the exchange. Without one
    /// it acknowledges the pause that the PC asked for, and lasts for that one operation.
    CExchangeProgressDialog(CRuntimeView& view, const ExchangeRequest* request);

    /// The dialog takes all input at once but is seen only after the delay. An operation that is
    /// still open afterwards is ended. The result is the request's, or the link's last error.
    Result RunModal(Milliseconds showDelay);
    void OnEvent(const ExchangeEvent& event);

protected:
    void OnPrepareDialog() override;
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void End(int code);

    CRuntimeView& m_view;
    const ExchangeRequest* const m_request;
    CExchangeStageDisplay m_display{*this, kStateId, kProgressId};
    Milliseconds m_showDelay{};
    platform::CTimer m_showTimer;
    Result m_result = RESULT_OK;
};

} // namespace ks
