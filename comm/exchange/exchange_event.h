#pragma once

#include "base/result.h"

#include <cstdint>

namespace ks {

enum ExchangeStage {
    EXCH_EVENT_CONNECTING = 11,
    EXCH_EVENT_WAITING = 12,
    /// Follows every attempt to open the channel, so its result may be RESULT_OK.
    EXCH_EVENT_ERROR = 13,
    EXCH_EVENT_CONFIG_LOADED = 14,
    EXCH_EVENT_FILE_LOADED = 16,
    /// Never raised: what the exchange window shows while no port is chosen.
    EXCH_EVENT_NO_DEVICE = 17,
    EXCH_EVENT_DATA_IN = 18,
    EXCH_EVENT_DATA_OUT = 19,
    EXCH_EVENT_CLEARING = 20,
    EXCH_EVENT_CLEARED = 21,
    EXCH_EVENT_SESSION_END = 22,
    EXCH_EVENT_PROTOCOL_DETECT = 23,
    EXCH_EVENT_CLOSE_REQUEST = 24,
};

/// A step of the exchange. The four transfer stages carry a position and a total, in bytes or
/// records; an error carries the two halves of its result.
struct ExchangeEvent {
    ExchangeStage stage = EXCH_EVENT_CONNECTING;
    uint32_t value1 = 0;
    uint32_t value2 = 0;

    static ExchangeEvent Error(Result result) {
        return {EXCH_EVENT_ERROR, static_cast<uint32_t>(result), result < 0 ? UINT32_MAX : 0};
    }
    static ExchangeEvent TransferEnd(ExchangeStage stage) {
        return {stage, UINT32_MAX, UINT32_MAX};
    }

    [[nodiscard]] Result GetError() const { return static_cast<Result>(value1); }
    [[nodiscard]] bool IsTransfer() const {
        return stage == EXCH_EVENT_CONFIG_LOADED || stage == EXCH_EVENT_FILE_LOADED ||
               stage == EXCH_EVENT_DATA_IN || stage == EXCH_EVENT_DATA_OUT;
    }
    [[nodiscard]] bool IsTransferBegin() const { return IsTransfer() && value1 == 0; }
    [[nodiscard]] bool IsProgress() const { return IsTransfer() && value1 > 0 && value1 < value2; }
    [[nodiscard]] bool IsTransferEnd() const {
        return IsTransfer() && value1 > 0 && value1 >= value2;
    }

    bool operator==(const ExchangeEvent&) const = default;
};

class CExchangeEventSink {
public:
    virtual ~CExchangeEventSink() = default;

    /// Mostly on the link's worker, as often as once a record: it must be quick and never wait for
    /// the UI thread.
    virtual void OnEvent(const ExchangeEvent& event) = 0;
};

} // namespace ks
