#include "tests/script/handlers/script_fixture.h"

#include "data/db/locked_database.h"
#include "shell/runtime_view.h"

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;

using ControlFlow = Script;

constexpr int kGoods = 3;

Action For(const Operand& from, const Operand& to, const Operand& counter) {
    return {"Цикл", "От A до B", -1, from, to, counter};
}

Action IfEqual(const Operand& x, const Operand& y) {
    return {"Если", "==", "Целые числа", x, y};
}

Action Decrement(const Operand& value) {
    return {"Вычислить", value, "-", value, 1};
}

TEST_F(ControlFlow, Loops) {
    const Operand i = Var(1);
    const Operand j = Var(2);
    const Action doWhile{"Цикл", "Делать, пока A > 0", -1, j, None(), i};
    const Action whileDo{"Цикл", "Пока A > 0, делать", -1, j, None(), i};
    const Action end{"КонецЦикла"};
    ExpectTraces({
        {{For(5, 3, i), Trace(i), end, Trace("end")}, "5 4 3 end"},
        {{For(1, 2, None()), Trace("x"), end}, "x x"},
        {{For(2147483646, 2147483647, i), Trace(i), end}, "2147483646 2147483647"},
        {{For(1, 2, i), For(7, 8, j), Trace(j), end, Trace(i), end}, "7 8 1 7 8 2"},
        {{Assign(j, 0), doWhile, Trace(i), end}, "0"},
        {{Assign(j, 3), doWhile, Trace(i), Decrement(j), end}, "0 1 2"},
        {{Assign(j, 0), whileDo, For(1, 2, i), end, Trace("never"), end, Trace("end")}, "end"},
        {{Assign(i, "-"), Assign(j, 2), whileDo, Trace(i), Decrement(j), end}, "- -"},
        {{For(1, 2, i),
          For(1, 9, j),
          IfEqual(j, 3),
          {"ПрерватьЦикл"},
          {"КонецЕсли"},
          Trace(j),
          end,
          Trace("out"),
          end},
         "1 2 out 1 2 out"},
        // Lists that no design tool makes still end.
        {{end, {"ПрерватьЦикл"}, Trace("stray")}, "stray"},
        {{Trace("once"), Assign(j, 0), whileDo, Trace("never")}, "once"},
        {{Trace("once"), For(1, 2, i), {"ПрерватьЦикл"}, Trace("never")}, "once"},
        {{For(1, 2, "constant"), Trace("never"), end}, "#-520"},
    });
}

TEST_F(ControlFlow, ADictionaryLoopVisitsEachRecordAndComesBack) {
    config.Dictionary(kGoods, "Товары").Text("Код", 8).Key();
    config.Dictionary(4, "Пустой").Text("Код", 8);
    const Operand code = Field(kGoods, 0);
    const Action loop{"Цикл", "По справочнику", kGoods, None(), None(), Var(1)};
    const Action end{"КонецЦикла"};
    ExpectTraces(
        {
            {{loop, Trace(Var(1)), Trace(code), end, Trace(code)}, "1 a 2 b 3 c b"},
            {{loop, {"ПрерватьЦикл"}, end, Trace(code)}, "a"},
            {{{"Цикл", "По справочнику", 4}, Trace("never"), end, Trace("end")}, "end"},
            {{{"Цикл", "По справочнику", 5}, Trace("never"), end}, "#-1021"},
        },
        [&] {
            AddRecords(kGoods, {{"a"}, {"b"}, {"c"}});
            int position = -1;
            ASSERT_EQ(View().GetDatabase()->MoveBy(kGoods, -1, position), RESULT_OK);
        });
}

TEST_F(ControlFlow, Comparisons) {
    const auto holds = [&](const Operand& comparison, const Operand& type, const char* x,
                           const char* y, const char* expected) {
        return Case{
            {{"Если", comparison, type, x, y}, Trace("yes"), {"Иначе"}, Trace("no"), {"КонецЕсли"}},
            expected};
    };
    ExpectTraces({
        holds(">=", "Целые числа", "10", "9", "yes"),
        holds("<=", "Целые числа", "9.9", "9шт", "yes"),
        holds("==", "Целые числа", "4294967297", "1", "yes"),
        holds("&", "Целые числа", "6", "3", "yes"),
        holds("&", "Целые числа", "4", "3", "no"),
        holds("<", "Вещественные числа", "9.25", "9.5", "yes"),
        holds("!=", "Вещественные числа", "1.0", "1", "no"),
        holds("&", "Вещественные числа", "4", "3", "yes"),
        holds(">", "Строки", "a", "B", "yes"),
        holds(">", "Строки", "10", "9", "no"),
        holds("&", "Строки", "1", "1", "no"),
        holds(">", "Дата/Время", "01.02.2009", "31.01.2009 23:59", "yes"),
        holds("==", 9, "1", "2", "yes"),
        holds(7, "Строки", "1", "1", "#-515"),
    });
}

TEST_F(ControlFlow, ConditionsNestAndCasesFallThrough) {
    const Action otherwise{"Иначе"};
    const Action end{"КонецЕсли"};
    const auto choose = [&](int value) -> Actions {
        return {{"ЕслиЗначение", value},
                {"Равно", 1},
                Trace("one"),
                IfEqual(0, 1),
                otherwise,
                end,
                {"КонецРавно"},
                {"Равно", 2},
                Trace("two"),
                {"Равно", "3.5"},
                Trace("three"),
                otherwise,
                Trace("other"),
                end,
                Trace("end")};
    };
    ExpectTraces({
        {choose(1), "one end"},
        {choose(2), "two three end"},
        {choose(3), "three end"},
        {choose(4), "other end"},
        {{IfEqual(0, 1), IfEqual(1, 1), otherwise, Trace("inner"), end, otherwise, Trace("outer"),
          end},
         "outer"},
        {{For(1, 2, Var(1)),
          {"ЕслиЗначение", Var(1)},
          {"Равно", 1},
          Trace("first"),
          end,
          Trace(Var(1)),
          {"КонецЦикла"}},
         "first 1 2"},
        {{otherwise, end, {"Равно", 1}, {"КонецРавно"}, Trace("stray")}, "stray"},
        {{Trace("once"), IfEqual(0, 1), Trace("never")}, "once"},
    });
}

TEST_F(ControlFlow, ErrorHandlingPassesOneFailureAndTheNextIsShownOnce) {
    const Action tolerate{"НачатьОбработкуОшибок"};
    const Action unknownLoop{"Цикл", 9};
    ExpectTraces({
        {{tolerate, Trace("a"), Failure(), Trace(SystemVar("КодОшибки")),
          Trace(SystemVar("КодОшибки")), Assign("constant", 1), Trace("never")},
         "a -515 0 #-520"},
        {{tolerate, Failure(), tolerate, Trace(SystemVar("ТекстОшибки")), Failure(), Trace("on")},
         "Неверный тип операции on"},
        // A loop of a type that no design tool gives fails with no code to show.
        {{Trace("a"), unknownLoop, Trace("never"), {"КонецЦикла"}}, "a"},
        {{tolerate, unknownLoop, Trace(SystemVar("КодОшибки")), {"КонецЦикла"}, Trace("on")},
         "0 on"},
    });
    EXPECT_THAT(Boxes(), ElementsAre("Вычислить: 'constant': Неизвестный тип объекта или объект "
                                     "не указан"));
}

TEST_F(ControlFlow, ExecuteRunsAListInPlaceAndGoesOnWhateverBecameOfIt) {
    const Operand plain = MacroOf(AddList({Trace("inner")}));
    const Operand aborting = MacroOf(AddList({Trace("inner"), {"Прервать"}, Trace("never")}));
    const Operand failing = MacroOf(AddList({Failure(), Trace("never")}));
    const Operand switching = MacroOf(AddList({Trace("inner"), {"ПереходГлавноеМеню"}}));
    const Action traceError = Trace(SystemVar("КодОшибки"));
    ExpectTraces({
        {{{"Выполнить", plain}, traceError}, "inner 0"},
        {{{"Выполнить", aborting}, traceError}, "inner -12"},
        {{{"Выполнить", switching}, traceError}, "inner -11"},
        {{{"Выполнить", failing}, traceError}, "-515"},
        {{{"Выполнить", MacroOf(7)}, Trace("never")}, "#-502"},
    });
    EXPECT_EQ(Boxes().size(), 2);
}

TEST_F(ControlFlow, ProceduresTakeValuesAndGiveBackReferences) {
    const int increment = config.Procedure(
        "Увеличить", {ByReference("Что"), "Шаг"},
        {{"Вычислить", Param(0), "+", Param(0), Param(1)}, Assign(Param(1), "spoiled")});
    const int twice =
        config.Procedure("Дважды", {ByReference("Что")},
                         {Call(increment, Param(0), 1), Call(increment, Param(0), 1)});
    const int failing = config.Procedure("Сбой", {}, {Failure(), Trace("never")});
    const int empty = config.Procedure("Пустая", {"Лишний"}, {});
    ExpectTraces({
        {{Assign(Var(1), 5), Assign(Var(2), 2), Call(increment, Var(1), Var(2)), Trace(Var(1)),
          Trace(Var(2))},
         "7 2"},
        {{Call(twice, Var(1)), Trace(Var(1))}, "9"},
        {{Call(increment, "constant", 1), Trace(SystemVar("КодОшибки"))}, "0"},
        {{Call(empty), Trace("on")}, "on"},
        {{{"НачатьОбработкуОшибок"}, Call(failing), Trace(SystemVar("КодОшибки"))}, "-515"},
        {{Call(failing), Trace("never")}, "#-515"},
        {{Call(increment, Var(1))}, "#-1042"},
        {{Call(77)}, "#-1042"},
        {{Call(increment, Var(1), Component(7))}, "#-501"},
    });
    ASSERT_EQ(Boxes().size(), 4);
    EXPECT_TRUE(
        Boxes().last().endsWith(u"Компонент не найден: параметр 'Шаг' функции 'Увеличить'"));
}

TEST_F(ControlFlow, WhatRefersToItselfEndsWithAnError) {
    const Operand endless = config.Formula("f", {{"+", FormulaAt(0), FormulaAt(0)}});
    const Action count{"Вычислить", Var(1), "+", Var(1), 1};
    config.Procedure("Снова", {}, {count, Call(0), Call(0)});
    form.On("ПриЗакрытии", {{"Выполнить", FormMacro(kForm, "ПриЗакрытии")}});
    ExpectTraces({
        {{Assign(Var(2), endless)}, "#-10004"},
        {{Call(0)}, "#-627"},
        {{{"Выполнить", FormMacro(kForm, "ПриЗакрытии")}}, "#-627"},
        {{Assign(Var(7), "x%vid07"), {"Сообщение", "%vid07"}}, "#-622"},
    });
    EXPECT_EQ(Variable(1), "199");
    EXPECT_EQ(Boxes().size(), 4);
}

} // namespace
} // namespace ks::test
