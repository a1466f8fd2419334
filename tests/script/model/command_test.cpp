#include "script/model/command.h"

#include "platform/literals.h"
#include "tests/support/host.h"

#include <gtest/gtest.h>

namespace ks::test {
namespace {

QString Describe(const COperand& operand, bool withValue) {
    return u"%1 %2%3"_s.arg(OperandKindName(operand.GetKind()), QString::number(operand.GetId()),
                            withValue ? u"=v" : u"");
}

TEST(Command, IdsWithoutACommandMakeNone) {
    for (const int id : {-1, 0, 100000, 100016, 100053, 100069, 100091, 100104, 100199, 100202})
        EXPECT_FALSE(CreateCommand(id)) << id;
}

TEST(Command, CallWithFourArgumentsTakesALineForEach) {
    CCommand calculate = CreateCommand(COMMAND_CALCULATE).value();
    calculate.GetArgument(0).SetOperand({OperandKind::Variable, 3});
    calculate.GetArgument(1).SetIntValue(2);
    calculate.GetArgument(2).SetOperand({OperandKind::Constant10, 0});
    EXPECT_EQ(calculate.DescribeCall(Describe),
              u"Вычислить(Результат: Пер 3=v, \nОперация: -, \n"
              "Значение1: <неизвестный объект> 0=v, \nЗначение2: <неизвестный объект> -1=v)"_s);

    EXPECT_EQ(CreateCommand(COMMAND_BEEP)->DescribeCall(Describe),
              u"Гудок(Частота: -1, Длительность: -1, Громкость: -1)"_s);
}

TEST(Command, ArgumentsAreShownByTheirKind) {
    struct Case {
        CommandId id;
        int value;
        QString text;
    };
    const Case cases[] = {
        {COMMAND_SHOW_KEYBOARD, 3, u"Инвертировать"_s},
        {COMMAND_SHOW_KEYBOARD, 2, u"<описание недоступно>"_s},
        {COMMAND_MESSAGE, 0, u"'текст'"_s},
        {COMMAND_RECORD_ADD, 4, u"Спр 4"_s},
        {COMMAND_SET_FOCUS, 5, u"Кмп 5"_s},
        {COMMAND_FORM_OPEN, 6, u"Фрм 6"_s},
        {COMMAND_MEMORY_SET, 7, u"Пер 7"_s},
    };
    for (const Case& row : cases) {
        CArgument argument = CreateCommand(row.id)->GetArgument(0);
        argument.SetIntValue(row.value);
        argument.SetTextValue(u"текст"_s);
        EXPECT_EQ(argument.GetDisplayText(Describe), row.text);
    }
}

} // namespace
} // namespace ks::test
