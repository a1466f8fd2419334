#include "data/transfer/transfer_progress.h"

#include "comm/net/keep_awake.h"

#include <algorithm>
#include <utility>

namespace ks {

void CTransferProgress::Advance(int64_t done, int64_t total) {
    CKeepAwake::Tick();
    if (total <= 0)
        return;
    const auto percent = static_cast<int>(std::min(done, total) * 100 / total);
    if (std::exchange(m_percent, percent) != percent)
        SetPercent(percent);
}

} // namespace ks
