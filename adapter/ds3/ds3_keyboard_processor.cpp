#include "adapter/ds3/ds3_keyboard_processor.h"

#include "platform/keys.h"

namespace ks {
namespace {

struct DigitKey {
    char16_t digit;
    /// The virtual keys of its letter mode; 0xBE, 0xBF and 0xBA are ".", "/" and ";".
    std::u16string_view letters;
};

constexpr DigitKey kDigitKeys[] = {
    {u'1', u"QZ\xBE"}, {u'2', u"ABC"}, {u'3', u"DEF"}, {u'4', u"GHI"}, {u'5', u"JKL"},
    {u'6', u"MNO"},    {u'7', u"PRS"}, {u'8', u"TUV"}, {u'9', u"WXY"}, {u'0', u"\xBF\xBA"},
};

/// The keypad sends "#" and "*" as a shifted digit, and lets go of Shift first.
CKeySequence ShiftedDigit(int32_t code, int32_t digit) {
    return {code,
            KEY_FLAG_SHIFT,
            {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, digit}, {WM_KEYUP, VK_SHIFT}, {WM_KEYUP, digit}}};
}

} // namespace

CDs3KeyboardProcessor::CDs3KeyboardProcessor() {
    m_backspaceMode = BackspaceMode::ReleaseThenPress;
    CKeyCatalogue& catalogue = AddCatalogue();
    catalogue.AddArrowKeys();
    catalogue.CopyFromCatalogue(
        {KEY_ENTER, KEY_BACKSPACE, KEY_SPACE, KEY_ESCAPE, KEY_F1, KEY_F2, KEY_ASTERISK, KEY_HASH});
    for (const DigitKey& key : kDigitKeys) {
        catalogue.AddKey({KEY_DIGIT_0 + (key.digit - u'0'), key.digit, {key.digit}, {}})
            .SetLetters(key.letters);
    }
    catalogue.AddSequence(ShiftedDigit(KEY_HASH, '3'));
    catalogue.AddSequence(ShiftedDigit(KEY_ASTERISK, '8'));
    SelectCatalogue(0);
}

} // namespace ks
