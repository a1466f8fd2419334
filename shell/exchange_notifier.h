#pragma once

#include "comm/exchange/exchange_status.h"

namespace ks {

class CRuntimeView;

/// The session's event sink. It carries the worker's events to the UI thread.
class CExchangeStatusNotifier : public CExchangeStatus {
public:
    explicit CExchangeStatusNotifier(CRuntimeView& view);
};

} // namespace ks
