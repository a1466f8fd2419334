#include "shell/exchange_notifier.h"

#include "shell/runtime_view.h"
#include "shell/screens/exchange_dialog.h"
#include "shell/screens/exchange_progress_dialog.h"

namespace ks {

CExchangeStatusNotifier::CExchangeStatusNotifier(CRuntimeView& view)
    : CExchangeStatus(
          [this, window = view.Handle()] { platform::PostTask(window, [this] { Deliver(); }); }),
      m_view(view) {}

void CExchangeStatusNotifier::Deliver() {
    for (const ExchangeEvent& event : Take()) {
        if (m_dialog) {
            m_dialog->OnEvent(event);
            continue;
        }
        m_view.NotifyExchangeState();
        if (m_view.GetConfiguration().GetScreenId() == SCREEN_EXCHANGE)
            m_view.GetScreen<CExchangeDialog>().OnEvent(event);
    }
}

void CExchangeStatusNotifier::SetProgressDialog(CExchangeProgressDialog* dialog) {
    if (dialog)
        Deliver();
    m_dialog = dialog;
}

} // namespace ks
