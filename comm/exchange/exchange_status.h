#pragma once

#include "comm/exchange/exchange_event.h"

#include <QString>

#include <deque>
#include <functional>
#include <mutex>

namespace ks {

/// Carries the session's events to the UI thread, in order and with their values. Of consecutive
/// progress values only the last is kept, so a slow screen never sets the pace. Thread-safe.
class CExchangeStatus : public CExchangeEventSink {
public:
    /// `onChange` is called, on the raising thread, when an event arrives and none was waiting.
    explicit CExchangeStatus(std::function<void()> onChange) : m_onChange(std::move(onChange)) {}

    void OnEvent(const ExchangeEvent& event) override;
    /// Removes every waiting event.
    [[nodiscard]] std::deque<ExchangeEvent> Take();

private:
    const std::function<void()> m_onChange;
    std::mutex m_mutex;
    std::deque<ExchangeEvent> m_events;
};

/// What the exchange screens say during a stage, given the last error; translated.
[[nodiscard]] QString ExchangeStageText(ExchangeStage stage, Result error);
/// What they say when a transfer is complete; empty for the other stages.
[[nodiscard]] QString ExchangeStageDoneText(ExchangeStage stage);

} // namespace ks
