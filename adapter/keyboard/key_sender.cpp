#include "adapter/keyboard/key_sender.h"

#include "platform/keys.h"

#include <QVarLengthArray>

namespace ks {

void CKeySender::Send() const {
    QVarLengthArray<platform::KeyStroke, 28> strokes;
    const auto press = [&](int32_t key, bool wanted = true) {
        if (wanted)
            strokes.append({.virtualKey = key});
    };
    const auto release = [&](int32_t key, bool wanted = true) {
        if (wanted)
            strokes.append({.virtualKey = key, .isRelease = true});
    };

    press(VK_KEY_MARKER);
    press(VK_BACK, backspaceFirst);
    release(VK_BACK, backspaceFirst);
    press(VK_CONTROL, modifiers & KEY_FLAG_CTRL);
    press(VK_SHIFT, modifiers & KEY_FLAG_SHIFT);
    press(VK_MENU, modifiers & KEY_FLAG_ALT);
    if (!releaseOnly)
        strokes.append({.virtualKey = virtualKey, .isRepeat = downOnly});
    release(virtualKey, !downOnly);
    release(VK_MENU, modifiers & KEY_FLAG_ALT);
    release(VK_SHIFT, modifiers & KEY_FLAG_SHIFT);
    release(VK_CONTROL, modifiers & KEY_FLAG_CTRL);
    release(VK_KEY_MARKER);
    platform::InjectKeys({strokes.data(), static_cast<size_t>(strokes.size())});
}

} // namespace ks
