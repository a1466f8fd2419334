#include "comm/exchange/exchange_session.h"

#include "base/messages.h"
#include "base/settings/settings.h"
#include "comm/exchange/bluetooth_manager.h"
#include "comm/exchange/exchange_link.h"
#include "comm/exchange/pc_commands.h"

#include <mutex>

namespace ks {
namespace {

/// The PC is told to wait a little longer than the view is given, so that it hears the refusal.
constexpr Milliseconds kAnnouncedPauseTime = 30000ms;
constexpr Milliseconds kPauseTimeout = 29500ms;
constexpr Milliseconds kShortestLongOperationTimeout = 3s;

CommandOptions ReadOptions(const CSettings& settings, CSystemLibrary& adapter) {
    const CommunicationSettings& communication = settings.communication;
    CommandOptions options{.terminal = BuildTerminalInfo(settings, adapter),
                           .hardVerify = communication.hardVerify != 0,
                           .syncDateTime = communication.syncDateTime != 0};
    if (const Milliseconds timeout(communication.clearTableTimeout);
        timeout >= kShortestLongOperationTimeout)
        options.longOperationTimeout = timeout;
    return options;
}

} // namespace

/// One link with the commands served on it: the part of the session that the worker runs in.
class CExchangeSession::CAttachment : CLinkClient, CCommandHost {
public:
    CAttachment(CExchangeSession& session, std::unique_ptr<CChannel> channel,
                CExchangeEventSink& eventSink)
        : sink(eventSink), link(std::move(channel), *this, sink), commands(link, *this, sink),
          m_session(session) {}

    CExchangeEventSink& sink;
    CExchangeLink link;
    /// Held by whoever uses the commands while the link is open.
    std::mutex commandLock;
    CPcCommands commands;

    /// Whoever clears it, the view or the worker that gives up, owns the request for a pause.
    std::atomic<bool> pauseRequested = false;
    platform::CEvent pauseAcknowledged;
    /// The PC's commands are refused until then.
    std::atomic<Milliseconds> busyUntil = Milliseconds::min();

private:
    void Dispatch(std::string_view request) override {
        const std::lock_guard lock(commandLock);
        if (platform::Now() < busyUntil.load())
            link.SendReplyCode(EXCH_REPLY_BUSY);
        else
            commands.Dispatch(request);
    }

    bool IsIdle() const override { return commands.IsIdle(); }

    void OnAnswer() override {
        // Here and not by the sender, since the PC's next command may follow its answer at once.
        auto running = PauseStatus::RequestRunning;
        m_session.m_status.compare_exchange_strong(running, PauseStatus::Paused);
    }

    bool CheckPause() override {
        if (!m_session.m_blocking)
            return true;
        auto status = PauseStatus::Idle;
        if (!m_session.m_status.compare_exchange_strong(status, PauseStatus::PauseRequested))
            return status == PauseStatus::Paused;

        const platform::CDeadline deadline = kPauseTimeout;
        link.SendWait(kAnnouncedPauseTime);
        pauseAcknowledged.Reset();
        pauseRequested = true;
        platform::PostMessage(m_session.m_window, WM_KS_EXCHANGE_DATA);
        (void)platform::WaitForAny({&pauseAcknowledged, &link.StopEvent()}, deadline);
        if (!pauseRequested.exchange(false))
            return !link.StopEvent().IsSet();
        m_session.m_status = PauseStatus::Idle;
        link.SendReplyCode(EXCH_REPLY_CONFIG_NOT_PAUSED);
        return false;
    }

    void PostRefresh() override {
        if (!m_session.m_blocking)
            platform::PostMessage(m_session.m_window, WM_KS_EXCHANGE_REFRESH);
    }

    CExchangeSession& m_session;
};

CExchangeSession::CExchangeSession(const CSettings& settings, const PortAliases& aliases,
                                   const CBluetoothManager& bluetooth)
    : m_settings(settings), m_aliases(aliases), m_bluetooth(bluetooth) {}

CExchangeSession::~CExchangeSession() {
    Stop();
}

void CExchangeSession::Attach(CLockedDatabase* database, CExchangeEventSink& sink) {
    Stop();
    m_attached = std::make_unique<CAttachment>(
        *this, CreateExchangeChannel(m_settings.communication, m_aliases, m_bluetooth), sink);
    SetDatabase(database);
}

void CExchangeSession::SetDatabase(CLockedDatabase* database) {
    if (!m_attached)
        return;
    const std::lock_guard lock(m_attached->commandLock);
    m_attached->commands.SetDatabase(database);
}

bool CExchangeSession::Start(ConnectionKind kind, bool blocking, Milliseconds pollInterval) {
    if (IsActive())
        return true;
    if (!m_attached) {
        m_lastError = RESULT_PORT_UNAVAILABLE;
        return false;
    }
    m_kind = kind;
    m_blocking = blocking;
    m_attached->commands.SetOptions(ReadOptions(m_settings, m_bluetooth.GetAdapter()));
    const bool started = m_attached->link.Open(pollInterval);
    m_lastError = started ? RESULT_OK : ERROR_NOT_ENOUGH_MEMORY;
    if (!started)
        m_attached->sink.OnEvent(ExchangeEvent::Error(m_lastError));
    return started;
}

void CExchangeSession::Stop() {
    if (!IsActive())
        return;
    m_attached->link.Close();
    m_attached->commands.ResetOperation();
    m_attached->sink.OnEvent({EXCH_EVENT_CONNECTING});
}

void CExchangeSession::ReopenChannel() {
    if (!m_attached)
        return;
    m_attached->link.RequestChannelRebuild(
        [settings = m_settings.communication, aliases = m_aliases, &bluetooth = m_bluetooth] {
            return CreateExchangeChannel(settings, aliases, bluetooth);
        });
}

bool CExchangeSession::IsActive() const {
    return m_attached && m_attached->link.IsOpen();
}

bool CExchangeSession::IsLinkUp() const {
    return IsActive() && !m_attached->link.IsDetecting();
}

Result CExchangeSession::SendRequest(uint32_t eventNumber, std::string_view text,
                                     Milliseconds timeout) {
    if (!IsActive())
        return RESULT_EXCHANGE_NOT_STARTED;
    if (!m_attached->commands.IsIdle())
        return RESULT_EXCHANGE_ACTIVE;
    // The exchange that this request starts must not meet the refusals meant for a cancelled one.
    if (const Milliseconds now = platform::Now(), until = m_attached->busyUntil; now < until)
        platform::Sleep(until - now);

    CByteWriter request;
    request.Write<uint8_t>(EXCH_CMD_TERMINAL_REQUEST).Write<uint32_t>(eventNumber);
    WriteTerminalString(request, text);
    return m_attached->link.SendRequest(request.Take(), timeout);
}

ServerMessage CExchangeSession::GetServerMessage() const {
    return m_attached ? m_attached->commands.GetServerMessage() : ServerMessage{};
}

bool CExchangeSession::TakePauseRequest() {
    return m_attached && m_attached->pauseRequested.exchange(false);
}

void CExchangeSession::AcknowledgePause() {
    if (m_attached)
        m_attached->pauseAcknowledged.Set();
}

void CExchangeSession::PauseFor(Milliseconds duration) {
    if (!m_attached)
        return;
    const std::lock_guard lock(m_attached->commandLock);
    m_attached->commands.ResetOperation();
    m_attached->busyUntil = platform::Now() + duration;
}

} // namespace ks
