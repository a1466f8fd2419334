#include "shell/screens/exchange_progress_dialog.h"

#include "base/translate.h"
#include "comm/exchange/exchange_session.h"
#include "platform/keys.h"
#include "shell/exchange_notifier.h"
#include "shell/runtime_view.h"

namespace ks {
namespace {

using enum ControlKind;
using Dialog = CExchangeProgressDialog;

constexpr QSize kSize{220, 170};
constexpr ControlSpec kControls[] = {
    {Dialog::kStateId, Label, {10, 26, 200, 66}},
    {Dialog::kProgressId, Progress, {10, 96, 200, 26}},
    {Dialog::kCancelId, Button, {57, 132, 106, 28}, u"Отменить"},
};

/// A shorter delay is none.
constexpr Milliseconds kShortestShowDelay = 100ms;
/// Long enough for the PC to run into a refusal and give up.
constexpr Milliseconds kBusyAfterCancel = 3500ms;

} // namespace

CExchangeProgressDialog::CExchangeProgressDialog(CRuntimeView& view, const ExchangeRequest* request)
    : CDialog(nullptr, kSize, Translate(u"Идет обмен..."), kControls), m_view(view),
      m_request(request) {}

Result CExchangeProgressDialog::RunModal(Milliseconds showDelay) {
    m_showDelay = showDelay;
    m_display.ShowStage(EXCH_EVENT_WAITING);
    m_view.GetExchangeNotifier().SetProgressDialog(this);
    const bool cancelled = DoModal() == IDCANCEL;
    // Also when the run was ended from outside, by the end of the program.
    m_view.GetExchangeNotifier().SetProgressDialog(nullptr);
    m_view.GetExchangeSession().PauseFor(cancelled ? kBusyAfterCancel : 0ms);
    m_view.NotifyExchangeState();
    return m_result;
}

// The request is answered before anything of the dialog shows, so that nothing is pressed in it
// meanwhile.
void CExchangeProgressDialog::OnPrepareDialog() {
    CExchangeSession& session = m_view.GetExchangeSession();
    if (m_request) {
        m_result = session.SendRequest(m_request->eventNumber, m_request->text, m_request->timeout);
        // The program stood still meanwhile: what the operator tapped or pressed then counts for
        // nothing.
        platform::DrainInputMessages();
    } else {
        session.AcknowledgePause();
    }
    if (m_result != RESULT_OK)
        End(IDOK);
}

void CExchangeProgressDialog::OnInitDialog() {
    if (m_showDelay < kShortestShowDelay)
        return;
    hide();
    m_showTimer.StartOnce(m_showDelay, [this] {
        show();
        FocusControl(kCancelId);
    });
}

void CExchangeProgressDialog::OnEvent(const ExchangeEvent& event) {
    m_display.Show(event);
    if (event.stage == EXCH_EVENT_ERROR)
        m_result = event.GetError();
    if (event.IsTransferEnd() || event.stage == EXCH_EVENT_SESSION_END)
        m_result = RESULT_OK;
    if (event.IsTransferEnd())
        m_display.ShowProgress(1, 1);

    const bool operationIsOver = event.IsTransferEnd() || event.stage == EXCH_EVENT_CLEARED;
    if (event.stage == EXCH_EVENT_CLOSE_REQUEST)
        End(IDCANCEL);
    else if (event.stage == EXCH_EVENT_SESSION_END || (operationIsOver && !m_request))
        End(IDOK);
}

void CExchangeProgressDialog::OnCommand(int /*id*/) {
    // A key must not press a button that the user cannot see yet.
    if (!m_showTimer.IsRunning())
        End(IDCANCEL);
}

void CExchangeProgressDialog::End(int code) {
    m_showTimer.Stop();
    m_view.GetExchangeNotifier().SetProgressDialog(nullptr);
    EndDialog(code);
}

} // namespace ks
