#include "tests/script/handlers/script_fixture.h"

#include "shell/dialogs/calculator_dialog.h"
#include "shell/runtime_view.h"
#include "tests/support/comma_locale.h"

#include <QPushButton>

namespace ks::test {
namespace {

using namespace builder;
using enum CCalculatorDialog::ControlId;

class Calculator : public Script {
protected:
    static constexpr int kInitial = 1;
    static constexpr int kResult = 2;

    Calculator() : m_list(AddList({{"ПоказатьКалькулятор", Var(kResult), Var(kInitial)}})) {}

    void SetUp() override { Start(config); }

    void Open(const QString& initial) {
        View().GetConfiguration().GetVariables().Get(kInitial).value = initial;
        RunList(m_list);
    }

    /// Taps the buttons with these labels.
    void Tap(const QString& labels) {
        for (const QString& label : labels.split(u' ', Qt::SkipEmptyParts)) {
            int id = kClearEntryId;
            while (id < kOkId &&
                   !(dynamic_cast<QPushButton*>(Dialog()->FindControl(id)) && Text(id) == label))
                ++id;
            ASSERT_EQ(Text(id), label);
            Click(id);
        }
    }

private:
    const int m_list;
};

TEST_F(Calculator, WorksLikeOneOnADesk) {
    const struct {
        QString initial;
        QString keys;
        QString display;
    } cases[] = {
        {"", "1 2 , 5 + 3 =", "15.5"},
        {"", "1 2 , 5 + 3 = =", "18.5"},
        {"", "2 + 3 = 9 =", "8."},
        {"", "2 + 3 = 9 * 2 =", "18."},
        {"", "8 - 2 * 4 / 6 =", "4."},
        {"", "8 + - 2 =", "6."},
        {"", "5 =", "5."},
        {"", "5 0 + 1 0 %", "5."},
        {"", "5 0 + 1 0 % =", "55."},
        {"", "2 + 9 sqrt +", "5."},
        {"", "2 + 4 1/X +", "2.25"},
        {"", "3 MS M+ + MR +", "9."},
        {"", "3 MS C MR", "0."},
        {"", "3 MS CE MR", "3."},
        {"", "3 MS MC MR", "0."},
        {"", "3 + 4 CE 5 =", "5."},
        {"", "0 0 , 0 , 7", "0.07"},
        {"", "1 2 3 Backspace", "12."},
        {"", "1 , 5 Backspace 7", "1.7"},
        {"", "5 +/- Backspace", "0."},
        {"", "+/-", "0."},
        {"", "5 +/- 1 +/-", "51."},
        {"2.5", "7", "7."},
        {"2.5", ", 7", "0.7"},
        {"2.5", "Backspace * 2 =", "5."},
        {"1.23456789", "", "1.234568"},
        {"", "7 / 0 = 1 + sqrt +/- MR ОК", "Нельзя делить на нуль!"},
        {"", "7 / 0 + C 4", "4."},
        {"", "1/X", "На нуль делить нельзя"},
        {"-4", "sqrt", "Ариф. корень из отриц. числа"},
        {"-4", "sqrt CE 4 sqrt", "2."},
    };
    const CommaLocale locale;
    for (const auto& [initial, keys, display] : cases) {
        Open(initial);
        Tap(keys);
        EXPECT_EQ(Text(kDisplayId), display) << keys.toStdString();
        Click(kCancelId);
    }
}

TEST_F(Calculator, TakesDigitsFromTheKeyboardAndShowsItsMarks) {
    Open("");
    EXPECT_EQ(Text(kOperationMarkId), "N");
    Type("12+3,45x");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Text(kDisplayId), "123.4");
    Tap("MS *");
    Screenshot("calculator");
    Press(Qt::Key_Delete);
    EXPECT_EQ(Text(kDisplayId) + Text(kOperationMarkId) + Text(kMemoryMarkId), "0.*M");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Text(kDisplayId) + Text(kOperationMarkId) + Text(kMemoryMarkId), "0.N");
    Tap("1 +/- sqrt");
    Screenshot("calculator_error");
    Click(kCancelId);
}

TEST_F(Calculator, GivesTheScriptWhatItDisplayedUnlessCancelled) {
    Open("1.23456789");
    EXPECT_EQ(dynamic_cast<CCalculatorDialog&>(*Dialog()).GetValue(), 1.234568);
    Press(Qt::Key_Return);
    EXPECT_EQ(Variable(kResult), "1.235");
    EXPECT_EQ(LastError(), RESULT_OK);

    Open("7");
    Click(kCancelId);
    EXPECT_EQ(Variable(kResult), "1.235");
    EXPECT_EQ(LastError(), RESULT_VALUE_NOT_SET);
}

} // namespace
} // namespace ks::test
