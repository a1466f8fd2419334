#include "adapter/keyboard/keyboard_processor.h"

#include "platform/keys.h"

#include <utility>

namespace ks {
namespace {

constexpr LParam kStrokeCountMask = 0xFFFF;

struct Modifier {
    int32_t virtualKey;
    KeyFlags flag;
};

constexpr Modifier kModifiers[] = {
    {VK_SHIFT, KEY_FLAG_SHIFT},       {VK_CONTROL, KEY_FLAG_CTRL},     {VK_MENU, KEY_FLAG_ALT},
    {VK_CAPITAL, KEY_FLAG_CAPS_LOCK}, {VK_NUMLOCK, KEY_FLAG_NUM_LOCK},
};

KeyFlags WithModifierState(KeyFlags flags) {
    for (const Modifier& modifier : kModifiers)
        flags = platform::IsKeyDown(modifier.virtualKey) ? flags | modifier.flag
                                                         : flags & ~modifier.flag;
    return flags;
}

bool IsOnlyModifier(WParam key) {
    return key == 0 || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL;
}

} // namespace

int32_t CKeyboardProcessor::TranslateKey(WindowHandle window, uint32_t number, WParam wParam,
                                         LParam lParam, int32_t* keyCode, KeyFlags* keyFlags) {
    if (!GetCurrentCatalogue())
        return ADAPTER_NOT_HANDLED;
    Message message = {window, number, wParam, lParam};
    const bool isPacket = IsPacket(message);
    m_history.Add(message);
    if (isPacket)
        return ADAPTER_NOT_HANDLED;

    const bool isRepeat = IsRepeat(message);
    const bool isHeld = isRepeat && IsKeyPress(message);
    FollowSpace(message);
    if (isHeld)
        message.number = number == WM_KEYDOWN ? WM_KEYUP : WM_SYSKEYUP;
    if (IsIgnored(message))
        return KEY_SWALLOWED;
    if (std::exchange(m_swallowNext, isRepeat) && !isRepeat)
        return KEY_SWALLOWED;
    if (const std::optional<bool> backspaceFirst = CheckBackspace(message)) {
        m_backspaceFirst = *backspaceFirst;
        return KEY_SWALLOWED;
    }

    const auto virtualKey = static_cast<int32_t>(wParam);
    *keyFlags = WithModifierState(*keyFlags);
    const CKeyDefinition* key = FindKey(virtualKey, *keyFlags);
    const bool pressLost =
        virtualKey == VK_SPACE && std::exchange(m_space, SpaceState::Up) == SpaceState::PressLost;
    m_pending = CKeySender{virtualKey, *keyFlags, std::exchange(m_backspaceFirst, false), isHeld,
                           pressLost && !isHeld};
    if (!key) {
        SendPendingKey();
        return KEY_SWALLOWED;
    }
    *keyCode = key->code;
    return KEY_TRANSLATED;
}

void CKeyboardProcessor::SendPendingKey() {
    const std::optional<CKeySender> pending = std::exchange(m_pending, std::nullopt);
    if (!pending)
        return;
    if (pending->virtualKey == VK_RETURN && m_space == SpaceState::DownBeforeEnter)
        m_space = SpaceState::PressLost;
    pending->Send();
}

void CKeyboardProcessor::ResetKeyState() {
    m_pending.reset();
    m_backspaceFirst = false;
}

void CKeyboardProcessor::SetKeyboardOptions(const KeyboardOptions* options) {
    if (options && options->keyRepeat)
        m_repeatMode = RepeatMode::RepeatedPresses;
}

// Its translation, and no message before that, ends a Space's state.
void CKeyboardProcessor::FollowSpace(const Message& message) {
    if (!IsKeyPress(message))
        return;
    if (message.wParam == VK_SPACE && !(message.lParam & kKeyRepeatFlag))
        m_space = SpaceState::Down;
    else if (message.wParam == VK_RETURN && m_space == SpaceState::Down)
        m_space = SpaceState::DownBeforeEnter;
}

const CKeyCatalogue* CKeyboardProcessor::GetCurrentCatalogue() const {
    if (m_currentCatalogue < 0 || m_currentCatalogue >= GetCatalogueCount())
        return nullptr;
    return &m_catalogues[static_cast<size_t>(m_currentCatalogue)];
}

bool CKeyboardProcessor::IsPacket(const Message& message) const {
    if (message.number != WM_CHAR)
        return (message.number == WM_KEYDOWN || message.number == WM_KEYUP) &&
               message.wParam == VK_PACKET;
    return !m_history.IsEmpty() && m_history.GetLast().number == WM_KEYDOWN &&
           m_history.GetLast().wParam == VK_PACKET;
}

bool CKeyboardProcessor::IsRepeat(const Message& message) const {
    if (m_repeatMode == RepeatMode::RepeatedReleases)
        return IsKeyRelease(message) && (message.lParam & kStrokeCountMask) > 1;
    return m_repeatMode == RepeatMode::RepeatedPresses && IsKeyPress(message) &&
           (message.lParam & kKeyRepeatFlag);
}

bool CKeyboardProcessor::IsIgnored(const Message& message) const {
    const bool onRelease =
        m_translateOn == TranslateOn::Release ||
        (m_backspaceMode == BackspaceMode::ReleaseThenPress && message.wParam == VK_BACK);
    return IsOnlyModifier(message.wParam) ||
           !(onRelease ? IsKeyRelease(message) : IsKeyPress(message));
}

std::optional<bool> CKeyboardProcessor::CheckBackspace(const Message& message) const {
    if (m_backspaceMode == BackspaceMode::None || message.wParam != VK_BACK)
        return std::nullopt;
    std::optional<Message> next = platform::PeekKeyMessage();
    if (!next || next->window != message.window)
        next = Message();

    bool isLetterChange = false;
    if (m_backspaceMode == BackspaceMode::PressThenPress) {
        if (message.number != WM_KEYDOWN)
            return false;
        isLetterChange = next->number == WM_KEYDOWN;
    } else {
        // A packet is never replayed, so nothing could erase in front of it.
        const uint32_t expected =
            m_backspaceMode == BackspaceMode::ReleaseThenPress ? WM_KEYDOWN : WM_KEYUP;
        isLetterChange = message.number == WM_KEYUP && next->number == expected &&
                         next->wParam != VK_BACK && next->wParam != VK_KEY_MARKER &&
                         next->wParam != VK_PACKET;
    }
    return isLetterChange ? std::optional(true) : std::nullopt;
}

const CKeyDefinition* CKeyboardProcessor::FindKey(int32_t virtualKey, KeyFlags& flags) const {
    const CKeyCatalogue& catalogue = *GetCurrentCatalogue();
    if (const CKeySequence* sequence = catalogue.FindSequence(m_history)) {
        flags |= sequence->flags;
        return catalogue.FindKeyByCode(sequence->code);
    }
    if (const auto match = catalogue.FindVariant(GetCurrentMode(), virtualKey, flags)) {
        flags |= match->mode->number | match->variant->flags;
        return match->key;
    }
    return catalogue.FindKeyByVirtualKey(virtualKey);
}

} // namespace ks
