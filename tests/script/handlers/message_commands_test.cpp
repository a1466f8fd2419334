#include "tests/script/handlers/script_fixture.h"

#include "platform/ui/desktop.h"

namespace ks::test {
namespace {

using namespace builder;

using MessageCommands = Script;

TEST_F(MessageCommands, AMessageWaitsForItsAnswerWithTheSoftKeyboardHidden) {
    const int plain = AddList({Assign(Var(7), "x%vid08"),
                               Assign(Var(8), "y"),
                               {"Сообщение", "Итого %vid07"},
                               Trace("after")});
    const int question =
        AddList({{"СообщениеРасширенное", "Удаление", "Точно?", "Да;Нет", "Подтверждение", 5, 1}});
    Start(config);

    platform::SetSoftKeyboardVisible(true);
    EXPECT_EQ(RunList(plain), "");
    ASSERT_TRUE(OpenBox());
    EXPECT_EQ(OpenBox()->caption, "Информация");
    EXPECT_FALSE(platform::IsSoftKeyboardVisible());
    platform::SetSoftKeyboardVisible(true);
    EXPECT_FALSE(platform::IsSoftKeyboardVisible()) << "The box keeps the soft keyboard hidden";
    EXPECT_EQ(Answer("ОК"), "Итого xy");
    platform::SetSoftKeyboardVisible(true);
    EXPECT_TRUE(platform::IsSoftKeyboardVisible());
    platform::SetSoftKeyboardVisible(false);
    EXPECT_EQ(TakeTraces(), "after");

    RunList(question);
    ASSERT_TRUE(OpenBox());
    EXPECT_EQ(OpenBox()->icon, MessageIcon::Question);
    Answer("Нет");
    EXPECT_EQ(Variable(1), "1");

    RunList(question);
    Advance(5s);
    EXPECT_EQ(Variable(1), "-1");
}

} // namespace
} // namespace ks::test
