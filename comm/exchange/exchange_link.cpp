#include "comm/exchange/exchange_link.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace ks {
namespace {

/// Time for the rest of a broken frame to arrive, so that it can be thrown away.
constexpr Milliseconds kSettleTime = 90ms;
/// Between attempts to connect that brought no word from the PC.
constexpr Milliseconds kReopenInterval = 1s;
/// A time-out setting of 0 must not make the worker spin.
constexpr Milliseconds kShortestIdleTimeout = 100ms;

using Scratch = std::array<char, 1024>;

} // namespace

CExchangeLink::CExchangeLink(std::unique_ptr<CChannel> channel, CLinkClient& client,
                             CExchangeEventSink& sink)
    : m_client(client), m_sink(sink), m_channel(std::move(channel)),
      m_idleTimeout(std::max(m_channel->GetTimeout(), kShortestIdleTimeout)),
      m_growStep(m_channel->MinBufferSize()), m_maxCapacity(m_channel->MaxBufferSize()),
      m_receiver(m_channel->GetBufferSize()), m_replyCapacity(m_channel->GetBufferSize()) {
    m_channel->SetStopEvent(&m_stop);
}

bool CExchangeLink::Open(Milliseconds pollInterval) {
    if (IsOpen())
        return true;
    m_stop.Reset();
    m_stopping = false;
    m_reopenPending = false;
    m_pollInterval = pollInterval;
    m_detecting = true;
    m_sink.OnEvent({EXCH_EVENT_CONNECTING});
    OpenChannel(false);
    try {
        m_worker = std::thread([this] {
            OnThreadStart();
            while (!m_stopping)
                RunOnce();
        });
    } catch (const std::system_error&) {
        m_channel->Close(Radio::SwitchOff);
        return false;
    }
    m_keepAwake.emplace();
    return true;
}

void CExchangeLink::Close() {
    if (!IsOpen())
        return;
    m_stopping = true;
    m_stop.Set();
    m_worker.join();
    m_keepAwake.reset();
    m_channel->Close(Radio::SwitchOff);
    m_detecting = false;
    m_sink.OnEvent(ExchangeEvent::Error(RESULT_OK));
}

void CExchangeLink::RequestChannelRebuild(ChannelFactory factory) {
    const std::lock_guard lock(m_rebuildMutex);
    m_rebuild = std::move(factory);
}

Result CExchangeLink::SendRequest(std::string request, Milliseconds timeout) {
    if (request.size() > m_maxCapacity)
        return ERROR_INVALID_PARAMETER;
    return m_requests.Send(std::move(request), timeout);
}

Result CExchangeLink::OpenChannel(bool again) {
    std::unique_lock lock(m_rebuildMutex);
    const ChannelFactory rebuild = std::exchange(m_rebuild, nullptr);
    lock.unlock();
    if (rebuild) {
        m_channel = rebuild();
        m_channel->SetStopEvent(&m_stop);
    }
    const Result result = again ? m_channel->Reopen() : m_channel->Open();
    m_earliestReopen = kReopenInterval;
    m_sink.OnEvent(ExchangeEvent::Error(result));
    return result;
}

void CExchangeLink::Reopen() {
    m_reopenPending = false;
    m_detecting = true;
    m_state = State::WaitProbeAnswer;
    m_receiver.Reset();
    m_sink.OnEvent({EXCH_EVENT_CONNECTING});
    if (!m_channel->AutoReconnect())
        return;
    m_channel->Pause(m_earliestReopen);
    if (!m_stopping && OpenChannel(true) == RESULT_OK)
        Probe();
}

void CExchangeLink::OnThreadStart() {
    m_sequence = 0;
    m_idleProbeSent = false;
    m_receiver.Reset();
    m_detecting = true;
    Probe();
    m_sink.OnEvent({EXCH_EVENT_CONNECTING});
}

void CExchangeLink::RunOnce() {
    if (m_reopenPending)
        Reopen();
    if (const size_t count = Read(m_receiver.Room()); count > 0)
        OnBytes(count);
    else if (!m_reopenPending)
        OnSilence();
}

size_t CExchangeLink::Read(std::span<char> buffer) {
    size_t count = 0;
    if (m_channel->Read(buffer, count) != RESULT_OK)
        m_reopenPending = true;
    return count;
}

void CExchangeLink::OnBytes(size_t count) {
    using Progress = CFrameReceiver::Progress;
    const Progress progress = m_receiver.Feed(count);
    if (progress == Progress::Complete) {
        OnFrame();
    } else if (progress == Progress::TooLarge) {
        SkipOversizedFrame();
    } else if (progress == Progress::Garbage) {
        m_detecting = true;
        m_sink.OnEvent({EXCH_EVENT_PROTOCOL_DETECT});
        SendOwn(EXCH_FRAME_PROBE);
        Drain();
    }
    if (progress != Progress::Incomplete)
        m_receiver.Reset();
    m_idleProbeSent = false;
    m_idleDeadline = m_idleTimeout;
}

void CExchangeLink::OnSilence() {
    m_requests.Changed().Reset();
    ForgetWithdrawnRequest();
    const bool idle = m_client.IsIdle();
    if (idle && m_state == State::Ready) {
        if (auto request = m_requests.Take()) {
            m_request = std::move(*request);
            m_state = State::WaitReply;
            return SendOwn(EXCH_FRAME_REQUEST, m_request);
        }
    }

    if (!m_idleDeadline.HasPassed())
        m_channel->WaitForData(m_idleDeadline, idle ? m_pollInterval : 0ms, &m_requests.Changed());
    else if (std::exchange(m_idleProbeSent, !m_idleProbeSent))
        m_reopenPending = true;
    else
        Probe();
}

void CExchangeLink::SkipOversizedFrame() {
    Scratch scratch;
    platform::CDeadline deadline = m_idleTimeout;
    for (size_t left = m_receiver.Missing(); left > 0 && !deadline.HasPassed();) {
        const size_t count = Read(std::span(scratch).first(std::min(left, scratch.size())));
        if (m_stopping || m_reopenPending)
            return;
        left -= count;
        if (count > 0)
            deadline = m_idleTimeout;
        else
            m_channel->WaitForData(deadline, 0ms, nullptr);
    }
    SendEcho(EXCH_FRAME_TOO_LARGE, CByteWriter().Write<uint32_t>(ReceiveCapacity()).Bytes());
}

void CExchangeLink::Drain() {
    m_channel->Pause(kSettleTime);
    Scratch scratch;
    const platform::CDeadline deadline = m_idleTimeout;
    while (Read(scratch) > 0 && !m_stopping && !deadline.HasPassed()) {
    }
}

void CExchangeLink::OnFrame() {
    ForgetWithdrawnRequest();
    if (!m_receiver.CheckCrc()) {
        Drain();
        if (!ResendOutstanding())
            SendEcho(EXCH_FRAME_NAK);
        return;
    }
    m_earliestReopen = 0ms;
    if (m_detecting.exchange(false))
        m_sink.OnEvent({EXCH_EVENT_WAITING});

    switch (m_receiver.Kind()) {
    case EXCH_FRAME_REQUEST: OnRequestFrame(); break;
    case EXCH_FRAME_REPLY: OnReplyFrame(); break;
    case EXCH_FRAME_PROBE:
        if (m_state != State::WaitReply)
            SendEcho(EXCH_FRAME_PROBE_ANSWER);
        break;
    case EXCH_FRAME_PROBE_ANSWER:
        if (m_state == State::WaitProbeAnswer)
            m_receiver.Sequence() == m_sequence ? BecomeReady() : Drain();
        break;
    case EXCH_FRAME_NAK:
        Drain();
        ResendOutstanding();
        break;
    case EXCH_FRAME_TOO_LARGE:
        // The request is given up; its sender runs into its own time-out.
        if (m_state == State::WaitReply)
            BecomeReady();
        break;
    default: break;
    }
}

void CExchangeLink::OnRequestFrame() {
    if (m_state == State::WaitReply)
        return SendEcho(EXCH_FRAME_BUSY);
    if (m_state == State::WaitProbeAnswer)
        BecomeReady();
    m_client.Dispatch(m_receiver.Data());
}

void CExchangeLink::OnReplyFrame() {
    if (m_state != State::WaitReply)
        return;
    if (m_receiver.Sequence() != m_sequence) {
        Drain();
        ResendOutstanding();
        return;
    }
    m_client.OnAnswer();
    m_requests.Answer(AnswerToResult(m_receiver.Data()));
    BecomeReady();
}

bool CExchangeLink::ResendOutstanding() {
    if (m_state == State::WaitReply)
        SendOwn(EXCH_FRAME_REQUEST, m_request);
    else if (m_state == State::WaitProbeAnswer)
        SendOwn(EXCH_FRAME_PROBE);
    return m_state != State::Ready;
}

void CExchangeLink::ForgetWithdrawnRequest() {
    if (m_state == State::WaitReply && !m_requests.IsAwaited())
        BecomeReady();
}

void CExchangeLink::BecomeReady() {
    m_state = State::Ready;
    m_sink.OnEvent({EXCH_EVENT_WAITING});
}

void CExchangeLink::Probe() {
    m_state = State::WaitProbeAnswer;
    SendOwn(EXCH_FRAME_PROBE);
}

bool CExchangeLink::ReserveReply(size_t size) {
    while (m_replyCapacity < std::min(size, m_maxCapacity))
        m_replyCapacity = std::min(m_replyCapacity + m_growStep, m_maxCapacity);
    return size <= m_replyCapacity;
}

uint32_t CExchangeLink::ReceiveCapacity() const {
    return static_cast<uint32_t>(m_receiver.Capacity());
}

void CExchangeLink::SendReply(std::string_view data) {
    if (ReserveReply(data.size()))
        SendEcho(EXCH_FRAME_REPLY, data);
    else
        SendReplyCode(EXCH_REPLY_ERROR);
}

void CExchangeLink::SendReplyCode(ReplyCode code) {
    SendEcho(EXCH_FRAME_REPLY, CByteWriter().Write<uint8_t>(code).Bytes());
}

void CExchangeLink::SendWait(Milliseconds duration) {
    CByteWriter wait;
    wait.Write<uint8_t>(EXCH_REPLY_WAIT).Write<uint32_t>(static_cast<uint32_t>(duration.count()));
    SendEcho(EXCH_FRAME_REPLY, wait.Bytes());
}

void CExchangeLink::SendOwn(FrameKind kind, std::string_view data) {
    Write(EncodeFrame(kind, ++m_sequence, data));
}

void CExchangeLink::SendEcho(FrameKind kind, std::string_view data) {
    Write(EncodeFrame(kind, m_receiver.Sequence(), data));
}

void CExchangeLink::Write(const std::string& frame) {
    for (std::string_view rest = frame; !rest.empty();) {
        const size_t written = m_channel->Write(rest);
        if (written == 0) {
            m_reopenPending = true;
            break;
        }
        rest.remove_prefix(written);
    }
    m_idleDeadline = m_idleTimeout;
}

} // namespace ks
