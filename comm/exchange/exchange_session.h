#pragma once

#include "base/result.h"
#include "comm/exchange/port_aliases.h"
#include "comm/exchange/server_message.h"
#include "platform/clock.h"
#include "platform/messages.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ks {

class CBluetoothManager;
class CExchangeEventSink;
class CLockedDatabase;
struct CSettings;

/// Who opened the link.
enum class ConnectionKind {
    /// The exchange screen, or a form that keeps a link open.
    Form = 1,
    /// The configuration's command; no form replaces or closes such a link.
    Script = 2,
};

/// Where a blocking link's hand-over between the PC and the configuration stands. The PC's
/// operations get no reply during PauseRequested and RequestRunning.
enum class PauseStatus {
    Idle = 1,
    /// For a PC operation; the view sets Idle again when its pause is over.
    PauseRequested = 2,
    /// The configuration's request has been answered, and the PC may work.
    Paused = 3,
    RequestRunning = 4,
};

/// The terminal's side of the exchange with the PC. While the link is open, a worker thread serves
/// the PC's commands. Every call here is for the UI thread.
class CExchangeSession {
public:
    /// All three must outlive the session. The worker never reads them: Attach and ReopenChannel
    /// copy the channel's settings, and Start copies the others (HardVerify, ClearTableTimeout...).
    CExchangeSession(const CSettings& settings, const PortAliases& aliases,
                     const CBluetoothManager& bluetooth);
    /// Stops the link, so the sink and the database must still exist.
    ~CExchangeSession();

    /// The window that receives WM_KS_EXCHANGE_DATA and WM_KS_EXCHANGE_REFRESH.
    void SetOwnerWindow(WindowHandle window) { m_window = window; }

    /// Stops the old link and makes a closed one over the channel that the settings name now. It
    /// cannot fail. Without a database the PC may send a configuration.
    void Attach(CLockedDatabase* database, CExchangeEventSink& sink);
    void SetDatabase(CLockedDatabase* database);
    void DetachDatabase() { SetDatabase(nullptr); }

    /// Opens the link; does nothing when it is open. It succeeds even when the channel does not
    /// open, which the link reports as an event and keeps trying. False before the first Attach.
    ///
    /// A `blocking` link has the configuration paused for each of the PC's operations; any other
    /// posts WM_KS_EXCHANGE_REFRESH after them.
    [[nodiscard]] bool Start(ConnectionKind kind, bool blocking, Milliseconds pollInterval);
    /// Closes the link. An open operation ends: what it stored is committed, its lock released.
    void Stop();
    /// The next attempt to connect uses the host and port that the settings name now.
    void ReopenChannel();

    [[nodiscard]] bool IsActive() const;
    /// Active, and the PC has been heard since the channel was last opened.
    [[nodiscard]] bool IsLinkUp() const;
    /// Why Start failed.
    [[nodiscard]] Result GetLastError() const { return m_lastError; }
    /// Both as last given to Start.
    [[nodiscard]] ConnectionKind GetConnectionKind() const { return m_kind; }
    [[nodiscard]] bool PauseMode() const { return m_blocking; }
    /// The view's note that it closed a printer's channel to free the radio for this link.
    [[nodiscard]] bool& PrinterSuspended() { return m_printerSuspended; }

    /// Sends the configuration's request (Windows-1251) and waits for the PC's answer.
    /// RESULT_EXCHANGE_ACTIVE during an operation of the PC, RESULT_REPLY_TIMEOUT without an
    /// answer.
    [[nodiscard]] Result SendRequest(uint32_t eventNumber, std::string_view text,
                                     Milliseconds timeout);
    [[nodiscard]] ServerMessage GetServerMessage() const;

    // The view's side of a pause: on WM_KS_EXCHANGE_DATA it takes the request, stops the
    // configuration and acknowledges; afterwards it calls PauseFor and sets the status to Idle.

    [[nodiscard]] std::atomic<PauseStatus>& GetStatusWord() { return m_status; }
    /// True when the PC was waiting for a pause, which the caller must now make.
    [[nodiscard]] bool TakePauseRequest();
    void AcknowledgePause();
    /// Ends an open operation, as Stop does, and has the PC's commands answered "busy" for the
    /// duration. It waits for a running command, but not for that time to pass.
    void PauseFor(Milliseconds duration);

private:
    class CAttachment;

    const CSettings& m_settings;
    const PortAliases& m_aliases;
    const CBluetoothManager& m_bluetooth;
    std::unique_ptr<CAttachment> m_attached;
    ConnectionKind m_kind = ConnectionKind::Form;
    Result m_lastError = RESULT_OK;
    bool m_printerSuspended = false;

    // The worker reads these too.
    std::atomic<WindowHandle> m_window = WindowHandle::None;
    std::atomic<bool> m_blocking = true;
    std::atomic<PauseStatus> m_status = PauseStatus::Idle;
};

} // namespace ks
