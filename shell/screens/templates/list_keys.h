#pragma once

#include "platform/keys.h"

namespace ks {

/// The buttons beside an ordered list, which keys press while the list has the focus.
struct ListButtons {
    int edit;
    int remove;
    int up;
    int down;

    /// 0 for a key that presses none.
    [[nodiscard]] constexpr int ForKey(int virtualKey) const {
        switch (virtualKey) {
        case VK_RETURN: return edit;
        case VK_BACK:
        case VK_DELETE: return remove;
        case VK_LEFT: return up;
        case VK_RIGHT: return down;
        default: return 0;
        }
    }
};

} // namespace ks
