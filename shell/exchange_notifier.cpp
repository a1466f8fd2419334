#include "shell/exchange_notifier.h"

#include "shell/runtime_view.h"

namespace ks {

CExchangeStatusNotifier::CExchangeStatusNotifier(CRuntimeView& view)
    : CExchangeStatus([this, &view] {
          platform::PostTask(view.Handle(), [this, &view] {
              if (!Take().empty())
                  view.NotifyExchangeState();
          });
      }) {}

} // namespace ks
