#pragma once

#include "adapter/contract.h"

namespace ks {

/// The strokes that reproduce one key.
struct CKeySender {
    int32_t virtualKey = 0;
    KeyFlags modifiers = 0;
    /// The keypad erased the last letter to put this one in its place.
    bool backspaceFirst = false;
    /// The key is still held, so no release follows.
    bool downOnly = false;
    /// The press has lost its effect while the key was held, so only the release goes.
    bool releaseOnly = false;

    /// Injects them in one batch, framed by VK_KEY_MARKER so that they are not translated again.
    void Send() const;
};

} // namespace ks
