#pragma once

#include "platform/messages.h"

#include <memory>
#include <span>

namespace ks {

/// Virtual keys. Digits and Latin letters are their upper-case ASCII codes.
inline constexpr int32_t VK_BACK = 8;
inline constexpr int32_t VK_TAB = 9;
inline constexpr int32_t VK_RETURN = 13;
inline constexpr int32_t VK_SHIFT = 16;
inline constexpr int32_t VK_CONTROL = 17;
inline constexpr int32_t VK_MENU = 18;
inline constexpr int32_t VK_PAUSE = 19;
inline constexpr int32_t VK_CAPITAL = 20;
inline constexpr int32_t VK_ESCAPE = 27;
inline constexpr int32_t VK_SPACE = 32;
inline constexpr int32_t VK_PRIOR = 33;
inline constexpr int32_t VK_NEXT = 34;
inline constexpr int32_t VK_END = 35;
inline constexpr int32_t VK_HOME = 36;
inline constexpr int32_t VK_LEFT = 37;
inline constexpr int32_t VK_UP = 38;
inline constexpr int32_t VK_RIGHT = 39;
inline constexpr int32_t VK_DOWN = 40;
inline constexpr int32_t VK_INSERT = 45;
inline constexpr int32_t VK_DELETE = 46;
inline constexpr int32_t VK_MULTIPLY = 106;
inline constexpr int32_t VK_ADD = 107;
inline constexpr int32_t VK_SUBTRACT = 109;
inline constexpr int32_t VK_DIVIDE = 111;
/// F2 to F24 follow.
inline constexpr int32_t VK_F1 = 112;
inline constexpr int32_t VK_NUMLOCK = 144;
inline constexpr int32_t VK_POWER_OFF = 0xDF;
/// Carries a character that has no key of its own, such as a Cyrillic letter.
inline constexpr int32_t VK_PACKET = 231;
/// Frames synthetic strokes, which must not be translated again.
inline constexpr int32_t VK_KEY_MARKER = 255;

/// In a key press's lParam: the key is being held. The low 16 bits count the strokes.
inline constexpr LParam kKeyRepeatFlag = 0x40000000;

[[nodiscard]] constexpr bool IsKeyMessage(const Message& message) {
    return message.number >= WM_KEYFIRST && message.number <= WM_KEYLAST;
}

[[nodiscard]] constexpr bool IsKeyPress(const Message& message) {
    return message.number == WM_KEYDOWN || message.number == WM_SYSKEYDOWN;
}

[[nodiscard]] constexpr bool IsKeyRelease(const Message& message) {
    return message.number == WM_KEYUP || message.number == WM_SYSKEYUP;
}

/// Keys travel as messages: WM_KEYDOWN and WM_KEYUP (the SYS pair while Alt is held) with the
/// virtual key in wParam, addressed to the widget that has the focus when their turn comes.
/// A press that nobody consumed and that types something is followed by a WM_CHAR; consuming that
/// takes the text from the Qt event. A posted key message reaches its widget in the same way.
/// Everything here is for the UI thread only.
namespace platform {

/// While one exists, Qt's key events go through the message queue. Needs the QApplication.
class CKeyInput {
public:
    CKeyInput();
    CKeyInput(const CKeyInput&) = delete;
    CKeyInput& operator=(const CKeyInput&) = delete;
    ~CKeyInput();

private:
    class CFilter;
    std::unique_ptr<CFilter> m_filter;
};

struct KeyStroke {
    int32_t virtualKey = 0;
    bool isRelease = false;
    bool isRepeat = false;
};

/// Queues strokes as if typed, ahead of the real keys that wait.
void InjectKeys(std::span<const KeyStroke> strokes);

/// As of the key message that is being delivered.
[[nodiscard]] bool IsKeyDown(int32_t virtualKey);

/// The key message that will be delivered next, left in the queue.
[[nodiscard]] std::optional<Message> PeekKeyMessage();

/// Drops the taps and keys that piled up while the program was busy, but keeps the markers and
/// packets, whose halves must stay paired.
void DrainInputMessages();
/// The same, keeping nothing.
void DrainAllInputMessages();

} // namespace platform
} // namespace ks
