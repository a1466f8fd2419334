#include "platform/queue/key_map.h"

#include "platform/keys.h"

#include <QKeyEvent>

#include <algorithm>

namespace ks::platform {
namespace {

struct NamedKey {
    int32_t virtualKey;
    Qt::Key key;
    char typed = 0;
};

constexpr NamedKey kNamedKeys[] = {
    {VK_BACK, Qt::Key_Backspace, '\b'},
    {VK_TAB, Qt::Key_Tab, '\t'},
    {VK_TAB, Qt::Key_Backtab, '\t'},
    {VK_RETURN, Qt::Key_Return, '\r'},
    {VK_RETURN, Qt::Key_Enter, '\r'},
    {VK_SHIFT, Qt::Key_Shift},
    {VK_CONTROL, Qt::Key_Control},
    {VK_MENU, Qt::Key_Alt},
    {VK_PAUSE, Qt::Key_Pause},
    {VK_CAPITAL, Qt::Key_CapsLock},
    {VK_ESCAPE, Qt::Key_Escape, '\x1B'},
    {VK_SPACE, Qt::Key_Space, ' '},
    {VK_PRIOR, Qt::Key_PageUp},
    {VK_NEXT, Qt::Key_PageDown},
    {VK_END, Qt::Key_End},
    {VK_HOME, Qt::Key_Home},
    {VK_LEFT, Qt::Key_Left},
    {VK_UP, Qt::Key_Up},
    {VK_RIGHT, Qt::Key_Right},
    {VK_DOWN, Qt::Key_Down},
    {VK_INSERT, Qt::Key_Insert},
    {VK_DELETE, Qt::Key_Delete},
    {VK_NUMLOCK, Qt::Key_NumLock},
    {VK_POWER_OFF, Qt::Key_PowerOff},
};

/// Qt's code for one of these keys is the character itself.
struct SymbolKey {
    int32_t virtualKey;
    char plain;
    char shifted;
    bool isOnKeypad = false;
};

// The keypad comes first, so that it wins for its own keys.
constexpr SymbolKey kSymbolKeys[] = {
    {VK_MULTIPLY, '*', '*', true},
    {VK_ADD, '+', '+', true},
    {VK_SUBTRACT, '-', '-', true},
    {VK_DIVIDE, '/', '/', true},
    {'0', '0', ')'},
    {'1', '1', '!'},
    {'2', '2', '@'},
    {'3', '3', '#'},
    {'4', '4', '$'},
    {'5', '5', '%'},
    {'6', '6', '^'},
    {'7', '7', '&'},
    {'8', '8', '*'},
    {'9', '9', '('},
    {186, ';', ':'},
    {187, '=', '+'},
    {188, ',', '<'},
    {189, '-', '_'},
    {190, '.', '>'},
    {191, '/', '?'},
    {192, '`', '~'},
    {219, '[', '{'},
    {220, '\\', '|'},
    {221, ']', '}'},
    {222, '\'', '"'},
};

constexpr int kFunctionKeyCount = 24;

bool IsLetter(int code) {
    return code >= 'A' && code <= 'Z';
}

template <class Key, size_t Size>
const Key* Find(const Key (&keys)[Size], int32_t virtualKey) {
    const Key* found = std::ranges::find(keys, virtualKey, &Key::virtualKey);
    return found == std::end(keys) ? nullptr : found;
}

} // namespace

int32_t VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (IsLetter(key))
        return key;
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeyCount)
        return VK_F1 + (key - Qt::Key_F1);
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key)
            return named.virtualKey;
    }
    const bool fromKeypad = event.modifiers().testFlag(Qt::KeypadModifier);
    for (const SymbolKey& symbol : kSymbolKeys) {
        if ((key == symbol.plain || key == symbol.shifted) && (fromKeypad || !symbol.isOnKeypad))
            return symbol.virtualKey;
    }
    return event.text().isEmpty() ? 0 : VK_PACKET;
}

int QtKeyOf(int32_t virtualKey, bool shift) {
    if (IsLetter(virtualKey))
        return virtualKey;
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + kFunctionKeyCount)
        return Qt::Key_F1 + (virtualKey - VK_F1);
    if (virtualKey == VK_TAB && shift)
        return Qt::Key_Backtab;
    if (const NamedKey* named = Find(kNamedKeys, virtualKey))
        return named->key;
    if (const SymbolKey* symbol = Find(kSymbolKeys, virtualKey))
        return shift ? symbol->shifted : symbol->plain;
    return Qt::Key_unknown;
}

QString TextOf(int32_t virtualKey, bool shift) {
    char typed = 0;
    if (IsLetter(virtualKey))
        typed = static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a');
    else if (const NamedKey* named = Find(kNamedKeys, virtualKey))
        typed = named->typed;
    else if (const SymbolKey* symbol = Find(kSymbolKeys, virtualKey))
        typed = shift ? symbol->shifted : symbol->plain;
    return typed ? QString(QLatin1Char(typed)) : QString();
}

} // namespace ks::platform
