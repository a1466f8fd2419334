#include "adapter/ds3/ds3_keyboard_processor.h"

#include "platform/keys.h"
#include "platform/queue/message_queue.h"
#include "tests/support/host.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ks {
namespace {

/// The DS3's keypad, with the modes of other keypads open to the test.
struct Keypad : CDs3KeyboardProcessor {
    using CKeyboardProcessor::BackspaceMode;
    using CKeyboardProcessor::m_backspaceMode;
    using CKeyboardProcessor::m_translateOn;
    using CKeyboardProcessor::TranslateOn;
};

/// Feeds strokes ("+53" press, "*53" repeated press, "-53" release; "," lets the queue run dry)
/// to the keypad as the program does. Gives each key as "[code/flags]" and the strokes that reach
/// the window. Keys with the code `handled` are not replayed.
std::string Type(Keypad& keypad, const std::string& strokes, int32_t handled = 0) {
    test::NeedApplication();
    const platform::CKeyInput input;
    std::ostringstream seen;
    int markers = 0;
    platform::SetMessageFilter([&](const Message& m) {
        int32_t code = 0;
        KeyFlags flags = 0;
        int32_t answer = ADAPTER_NOT_HANDLED;
        if (m.wParam == VK_KEY_MARKER)
            markers += IsKeyPress(m) ? 1 : -1;
        else if (markers == 0)
            answer = keypad.TranslateKey(m.window, m.number, m.wParam, m.lParam, &code, &flags);
        if (answer == ADAPTER_NOT_HANDLED)
            seen << (IsKeyPress(m) ? " +" : " -") << m.wParam;
        if (answer == KEY_TRANSLATED) {
            seen << " [" << code << '/' << flags << ']';
            if (code != handled)
                keypad.SendPendingKey();
        }
        return platform::FilterVerdict::Consumed;
    });

    std::istringstream words(strokes);
    for (std::string word; words >> word;) {
        if (word == ",") {
            platform::PumpMessages();
            continue;
        }
        const platform::KeyStroke stroke = {std::stoi(word.substr(1)), word[0] == '-',
                                            word[0] == '*'};
        platform::CMessageQueue::Instance().AddRealKey(
            {{.number = stroke.isRelease ? WM_KEYUP : WM_KEYDOWN,
              .wParam = static_cast<WParam>(stroke.virtualKey),
              .lParam = stroke.isRepeat ? kKeyRepeatFlag : 0},
             QString()});
    }
    platform::PumpMessages();
    platform::SetMessageFilter(nullptr);
    return seen.str().substr(1);
}

TEST(Keyboard, TranslatesOnReleaseAndReplaysWhatIsNotHandled) {
    const struct {
        const char* strokes;
        const char* seen;
        int32_t handled = 0;
    } cases[] = {
        {"+53 -53", "[15/0] +255 +53 -53 -255"},
        {"+53 -53", "[15/0]", 15},
        {"+49 -49 +50 -50", "[11/0] +255 +49 -49 -255 [12/0] +255 +50 -50 -255"},
        {"+65 -65", "[12/8] +255 +65 -65 -255"},
        {"+190 -190", "[11/8]", 11},
        {"+16 +51 -16 -51", "[114/1] +255 +16 +51 -51 -16 -255"},
        {"+16 +51 -51 -16", "[13/1]", 13},
        {"+116 -116", "+255 +116 -116 -255"},
        {"+231 -231", "+231 -231"},
        // A held key repeats as presses only, and its release adds nothing.
        {"+40 *40 *40 -40", "[7/0] +255 +40 -255 [7/0] +255 +40 -255"},
        {"+40 *40 -40 +53 -53", "[7/0] [15/0] +255 +53 -53 -255", 7},
        {"+16 *16 -16 +53 -53", "[15/0] +255 +53 -53 -255"},
        // The keypad's own Backspace goes with the next key, and with that key alone.
        {"+8 -8 , +55 -55", "[21/0] +255 +8 -8 -255 [17/0]", 17},
        {"+8 -8 +55 -55", "[17/0] +255 +8 -8 +55 -55 -255"},
        {"+8 -8 +55 -55 +53 -53", "[17/0] [15/0] +255 +53 -53 -255", 17},
        {"+8 -8 +231 -231", "[21/0] +255 +8 -8 -255 +231 -231"},
        // Enter lets go of a Space that was down before it, once Enter reaches the window.
        {"+32 +13 -13 -32", "[8/0] +255 +13 -13 -255 [26/0] +255 -32 -255"},
        {"+32 +13 -13 -32 +32 -32", "[8/0] +255 +13 -13 -255 [26/0] +255 -32 -255 [26/0] +255 "
                                    "+32 -32 -255"},
        {"+32 +13 -13 -32", "[8/0] [26/0] +255 +32 -32 -255", 8},
        {"+13 +32 -13 -32", "[8/0] +255 +13 -13 -255 [26/0] +255 +32 -32 -255"},
    };
    for (const auto& row : cases) {
        Keypad keypad;
        const KeyboardOptions options = {.keyRepeat = 1};
        keypad.SetKeyboardOptions(&options);
        EXPECT_EQ(Type(keypad, row.strokes, row.handled), row.seen) << row.strokes;
    }
}

TEST(Keyboard, ACharacterWithoutAKeyPassesThroughWithItsPacket) {
    test::NeedApplication();
    Keypad keypad;
    const struct {
        uint32_t number;
        WParam wParam;
        int32_t answer;
    } messages[] = {
        {WM_KEYDOWN, VK_PACKET, ADAPTER_NOT_HANDLED},
        {WM_CHAR, 0x416, ADAPTER_NOT_HANDLED},
        {WM_KEYUP, VK_PACKET, ADAPTER_NOT_HANDLED},
        {WM_KEYDOWN, '5', KEY_SWALLOWED},
        {WM_CHAR, '5', KEY_SWALLOWED},
        {WM_KEYUP, '5', KEY_TRANSLATED},
    };
    for (const auto& [number, wParam, answer] : messages) {
        int32_t code = -7;
        KeyFlags flags = 0;
        EXPECT_EQ(keypad.TranslateKey(WindowHandle::None, number, wParam, 0, &code, &flags), answer)
            << number << ' ' << wParam;
        EXPECT_EQ(code, answer == KEY_TRANSLATED ? 15 : -7);
    }
}

TEST(Keyboard, OtherKeypadsTranslateOnPressAndEraseInTheirOwnWay) {
    Keypad keypad;
    EXPECT_EQ(Type(keypad, "+40 *40 *40 -40", 7), "[7/0]") << "repeats are off by default";
    keypad.m_backspaceMode = Keypad::BackspaceMode::ReleaseThenRelease;
    EXPECT_EQ(Type(keypad, "+55 +8 -8 -55"), "[17/0] +255 +8 -8 +55 -55 -255");

    keypad.m_translateOn = Keypad::TranslateOn::Press;
    keypad.m_backspaceMode = Keypad::BackspaceMode::PressThenPress;
    EXPECT_EQ(Type(keypad, "+8 +55 -8 -55"), "[17/0] +255 +8 -8 +55 -55 -255");
    EXPECT_EQ(Type(keypad, "+8 -8", 21), "[21/0]");
}

TEST(Keyboard, TheGlobalCatalogueHasTheCodesThatConfigurationsCompare) {
    const CKeyCatalogue& keys = GetKeyCatalogue();
    for (int32_t code = 1; code <= 127; ++code)
        EXPECT_EQ(keys.FindKeyByCode(code) != nullptr, code != 125) << code;
    EXPECT_EQ(keys.FindKeyByCode(40)->name, u"F14");
    EXPECT_EQ(keys.FindKeyByCode(110)->name, u"z");
    EXPECT_EQ(keys.FindKeyByVirtualKey('A')->code, 56);
    EXPECT_EQ(keys.FindKeyByVirtualKey(220)->name, u"/");
    EXPECT_EQ(keys.FindVariant(std::nullopt, 'Q', 0).value().key->code, 17);
}

} // namespace
} // namespace ks
