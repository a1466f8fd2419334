#pragma once

#include "comm/exchange/channel.h"
#include "comm/exchange/exchange_codes.h"
#include "comm/exchange/exchange_event.h"
#include "comm/exchange/exchange_frame.h"
#include "comm/exchange/request_queue.h"
#include "comm/net/keep_awake.h"
#include "platform/wait.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace ks {

/// Whom a link serves; called on its worker.
class CLinkClient {
public:
    virtual ~CLinkClient() = default;

    /// Serves the PC's request and sends the reply through the link.
    virtual void Dispatch(std::string_view request) = 0;
    /// False while an operation of the PC is open; the terminal's request waits until then.
    [[nodiscard]] virtual bool IsIdle() const = 0;
    /// The PC has answered the terminal's request, and its sender is about to be woken.
    virtual void OnAnswer() = 0;
};

/// Runs the frame protocol on a channel: probes, repeats, reconnects. It knows no commands.
class CExchangeLink {
public:
    using ChannelFactory = std::function<std::unique_ptr<CChannel>()>;

    /// The frame sizes and the idle time-out are those of this channel, for good.
    CExchangeLink(std::unique_ptr<CChannel> channel, CLinkClient& client, CExchangeEventSink& sink);
    ~CExchangeLink() { Close(); }

    // For the owner's thread.

    /// Opens the channel and starts the worker; false only when no thread can be made.
    [[nodiscard]] bool Open(Milliseconds pollInterval);
    /// Returns when the worker has ended.
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_worker.joinable(); }
    /// True until a good frame has come, and again after garbage or a lost connection.
    [[nodiscard]] bool IsDetecting() const { return m_detecting; }
    /// The next attempt to open uses a new channel. The factory may run on the worker.
    void RequestChannelRebuild(ChannelFactory factory);
    /// Sends the data of a request frame and waits for the answer's result.
    [[nodiscard]] Result SendRequest(std::string request, Milliseconds timeout);

    // The worker's loop. In place of Open, a caller may run it on its own thread.

    void OnThreadStart();
    /// Reads once and acts on it, or waits when nothing has come.
    void RunOnce();

    // For the client, while it serves a request.

    /// A reply that cannot fit a frame goes out as EXCH_REPLY_ERROR.
    void SendReply(std::string_view data);
    void SendReplyCode(ReplyCode code);
    /// Tells the PC how long the real reply may take.
    void SendWait(Milliseconds duration);
    /// Sends a probe and waits for its answer, as at the start.
    void Probe();
    /// How large a reply should be. It grows with the largest reply so far.
    [[nodiscard]] size_t ReplyCapacity() const { return m_replyCapacity; }
    /// Grows the capacity; false when a reply of this size cannot fit.
    [[nodiscard]] bool ReserveReply(size_t size);
    [[nodiscard]] uint32_t ReceiveCapacity() const;
    /// Set while the link is being closed; whoever waits on the worker watches it.
    [[nodiscard]] const platform::CEvent& StopEvent() const { return m_stop; }

private:
    enum class State { Ready, WaitReply, WaitProbeAnswer };

    Result OpenChannel(bool again);
    void Reopen();
    size_t Read(std::span<char> buffer);
    void OnBytes(size_t count);
    void OnSilence();
    void SkipOversizedFrame();
    void Drain();

    void OnFrame();
    void OnRequestFrame();
    void OnReplyFrame();
    bool ResendOutstanding();
    void ForgetWithdrawnRequest();
    void BecomeReady();

    void SendOwn(FrameKind kind, std::string_view data = {});
    void SendEcho(FrameKind kind, std::string_view data = {});
    void Write(const std::string& frame);

    CLinkClient& m_client;
    CExchangeEventSink& m_sink;
    platform::CEvent m_stop;
    std::unique_ptr<CChannel> m_channel;
    const Milliseconds m_idleTimeout;
    const size_t m_growStep;
    const size_t m_maxCapacity;

    // Shared by the two threads.
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_detecting = false;
    CRequestQueue m_requests;
    std::mutex m_rebuildMutex;
    ChannelFactory m_rebuild;

    // The worker's.
    CFrameReceiver m_receiver;
    size_t m_replyCapacity;
    State m_state = State::Ready;
    uint8_t m_sequence = 0;
    std::string m_request;
    Milliseconds m_pollInterval = 0ms;
    platform::CDeadline m_idleDeadline = 0ms;
    bool m_idleProbeSent = false;
    bool m_reopenPending = false;
    platform::CDeadline m_earliestReopen = 0ms;

    std::optional<CKeepAwake> m_keepAwake;
    std::thread m_worker;
};

} // namespace ks
