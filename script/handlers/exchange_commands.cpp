// The commands that open, close and use the link to the PC.

#include "base/code_pages.h"
#include "comm/exchange/exchange_session.h"
#include "script/handlers/command_call.h"
#include "shell/runtime_view.h"
#include "shell/screens/exchange_progress_dialog.h"

#include <QScopeGuard>

namespace ks {
namespace {

enum class BlockingMode { Blocking = 0, NonBlocking = 1 };

constexpr int kDefaultRequestTimeout = 5000;

} // namespace

bool CRuntimeView::CmdExchangeConnect(CCommandCall& call) {
    enum { kMode, kResult };
    const bool blocking = call.Choice<BlockingMode>(kMode) == BlockingMode::Blocking;
    const bool connected =
        m_session->IsActive() || ConnectExchange(ConnectionKind::Script, blocking,
                                                 m_settings.communication.dynamicReadTimeout);
    return call.WriteOptional(kResult, connected ? RESULT_OK : m_session->GetLastError());
}

bool CRuntimeView::CmdExchangeDisconnect(CCommandCall& /*call*/) {
    DisconnectExchange();
    return true;
}

bool CRuntimeView::CmdExchangeSendRequest(CCommandCall& call) {
    enum { kCode, kParameter, kTimeout, kResult, kAnswerCode, kAnswerText };
    if (!m_session->IsActive())
        return call.Fail(RESULT_EXCHANGE_NOT_STARTED);
    int code = 0;
    QString parameter;
    int timeout = kDefaultRequestTimeout;
    if (!call.Read(kCode, code) || !call.ReadOptional(kParameter, parameter) ||
        !call.ReadOptional(kTimeout, timeout))
        return false;
    const ExchangeRequest request{static_cast<uint32_t>(code), WideToAnsi(parameter),
                                  Milliseconds(static_cast<uint32_t>(timeout))};
    if (!m_session->PauseMode()) {
        return call.WriteOptional(
            kResult, m_session->SendRequest(request.eventNumber, request.text, request.timeout));
    }

    auto idle = PauseStatus::Idle;
    if (!m_session->GetStatusWord().compare_exchange_strong(idle, PauseStatus::RequestRunning))
        return call.WriteOptional(kResult, RESULT_EXCHANGE_BLOCKING);
    const auto resume = qScopeGuard([this] { ResumeAfterExchange(); });
    const Result result = RunExchangePause(&request);
    if (!m_running)
        return true;
    if (!call.WriteOptional(kResult, result))
        return false;
    const ServerMessage message = m_session->GetServerMessage();
    return result != RESULT_OK ||
           (call.WriteOptional(kAnswerCode, static_cast<int32_t>(message.number)) &&
            call.WriteOptional(kAnswerText, AnsiToWide(message.text)));
}

} // namespace ks
