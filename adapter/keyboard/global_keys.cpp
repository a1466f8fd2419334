#include "adapter/keyboard/key_catalogue.h"

#include "platform/keys.h"

#include <QString>

namespace ks {
namespace {

/// Stands for a character that has no virtual key; no message ever carries it.
constexpr int32_t Pseudo(uint32_t number) {
    return static_cast<int32_t>(0xF0000000 + number);
}

/// With a count, a run of keys whose codes and virtual keys go up by one. In a run of names of
/// one character that character goes up too; in a longer name "%1" counts from 1.
struct KeyRun {
    int32_t code;
    int32_t virtualKey;
    QStringView name;
    int count = 1;
};

// Configurations compare these codes and names, oddities included.
constexpr KeyRun kKeys[] = {
    {1, kNoVirtualKey, u"Левый триггер"},
    {2, kNoVirtualKey, u"Триггер"},
    {3, kNoVirtualKey, u"Правый триггер"},
    {KEY_LEFT, VK_LEFT, u"Влево"},
    {KEY_RIGHT, VK_RIGHT, u"Вправо"},
    {KEY_UP, VK_UP, u"Вверх"},
    {KEY_DOWN, VK_DOWN, u"Вниз"},
    {KEY_ENTER, VK_RETURN, u"Enter"},
    {9, 190, u"."},
    {KEY_DIGIT_0, '0', u"0", 10},
    {20, 188, u","},
    {KEY_BACKSPACE, VK_BACK, u"Backspace"},
    {22, 189, u"-"},
    {23, kNoVirtualKey, u"Alpha"},
    {24, Pseudo(0), u"*"},
    {25, VK_DELETE, u"Delete"},
    {KEY_SPACE, VK_SPACE, u"Space"},
    {KEY_F1, VK_F1, u"F%1", 14},
    {41, kNoVirtualKey, u"HardKey%1", 4},
    {45, kNoVirtualKey, u"SoftKey%1", 4},
    {49, kNoVirtualKey, u"MultiKey%1", 4},
    {53, kNoVirtualKey, u"Call"},
    {KEY_ESCAPE, VK_ESCAPE, u"Esc"},
    {55, kNoVirtualKey, u"Clr"},
    {56, 'A', u"A", 26},
    {82, kNoVirtualKey, u"Exter_Ext"},
    {83, kNoVirtualKey, u"Exter_ExtUp"},
    {84, kNoVirtualKey, u"Exter_ExtDown"},
    {85, 'A', u"a", 26},
    {111, VK_TAB, u"TAB"},
    {112, kNoVirtualKey, u"Shift TAB"},
    {KEY_ASTERISK, VK_MULTIPLY, u"*"},
    {KEY_HASH, Pseudo(2), u"#"},
    {115, 220, u"/"},
    {116, VK_SHIFT, u"Shift"},
    {117, VK_INSERT, u"Ins"},
    {118, Pseudo(3), u"+"},
    {119, 191, u"\\"},
    {120, 186, u";"},
    {121, 186, u"'"},
    {122, Pseudo(4), u"%"},
    {123, Pseudo(5), u"="},
    {124, Pseudo(6), u"$"},
    {126, Pseudo(8), u"@"},
    {127, Pseudo(9), u"\""},
};

constexpr std::u16string_view kDigitLetters[] = {u"",    u"",    u"ABC",  u"DEF", u"GHI",
                                                 u"JKL", u"MNO", u"PQRS", u"TUV", u"WXYZ"};

std::u16string NameIn(const KeyRun& run, int index) {
    if (run.name.size() == 1)
        return {static_cast<char16_t>(run.name[0].unicode() + index)};
    const QString name = run.name.toString();
    return (run.count == 1 ? name : name.arg(index + 1)).toStdU16String();
}

CKeyCatalogue BuildKeyCatalogue() {
    CKeyCatalogue catalogue;
    for (const KeyRun& run : kKeys) {
        for (int index = 0; index < run.count; ++index) {
            const int32_t virtualKey =
                run.virtualKey == kNoVirtualKey ? kNoVirtualKey : run.virtualKey + index;
            CKeyDefinition& key =
                catalogue.AddKey({run.code + index, virtualKey, NameIn(run, index), {}});
            if (run.code == KEY_DIGIT_0 && !kDigitLetters[index].empty())
                key.SetLetters(kDigitLetters[index]);
        }
    }
    return catalogue;
}

} // namespace

const CKeyCatalogue& GetKeyCatalogue() {
    static const CKeyCatalogue catalogue = BuildKeyCatalogue();
    return catalogue;
}

} // namespace ks
