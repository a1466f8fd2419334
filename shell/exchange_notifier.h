#pragma once

#include "comm/exchange/exchange_status.h"

namespace ks {

class CExchangeProgressDialog;
class CRuntimeView;

/// The session's event sink. It takes events on any thread and passes them on, on the UI thread, to
/// the progress dialog while one runs, and otherwise to the monitors and the exchange window.
class CExchangeStatusNotifier : public CExchangeStatus {
public:
    explicit CExchangeStatusNotifier(CRuntimeView& view);

    /// Passes the waiting events on now, ahead of the message queue.
    void Deliver();
    /// Null when the dialog has ended. A dialog never gets events that were raised before it.
    void SetProgressDialog(CExchangeProgressDialog* dialog);

private:
    CRuntimeView& m_view;
    CExchangeProgressDialog* m_dialog = nullptr;
};

} // namespace ks
