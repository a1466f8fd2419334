#include "tests/script/handlers/script_fixture.h"

#include "data/db/locked_database.h"
#include "shell/runtime_view.h"

#include <thread>

#include <unistd.h>

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;
using testing::IsEmpty;

enum { kGoods = 1, kUnits, kNotes };
enum { kCode, kGroup, kStock, kPrice };
enum { kCodeEdit = 1, kStockEdit, kLooseEdit };

/// Three goods, none of them current, and edits for their code and stock.
class Records : public Script {
protected:
    Records() {
        config.Dictionary(kGoods, "Товары")
            .Text("Код", 13)
            .Key()
            .Text("Группа", 10)
            .Sorted()
            .Unsigned("Остаток")
            .Sorted()
            .Real("Цена", 2);
        config.Dictionary(kUnits, "Единицы").Integer("Номер").Key().Text("Название", 10);
        config.Dictionary(kNotes, "Заметки").Text("Текст", 10);
        form.Edit(kCodeEdit)
            .Bind(kGoods, kCode)
            .On("ПриПоискеУспешном", {Trace("found")})
            .On("ПриПоискеНеудачном", {Trace("missed")});
        form.Edit(kStockEdit).Bind(kGoods, kStock);
        form.Edit(kLooseEdit);
    }

    void AddGoods() {
        AddRecords(
            kGoods,
            {{"10", "чай", "5", "1.5"}, {"20", "кофе", "7", "10"}, {"30", "чай", "1", "2.25"}});
        AddRecords(kUnits, {{"7", "шт"}, {"9", "кг"}});
        ASSERT_EQ(View().GetDatabase()->ResetCursor(kGoods), RESULT_OK);
    }

    void Expect(const std::vector<Case>& cases) {
        ExpectTraces(cases, [this] { AddGoods(); });
    }

    /// Traces the code that the command before it left.
    Action TraceError() { return Trace(SystemVar("КодОшибки")); }

    /// Traces the codes of the goods that pass the filter, in their order.
    Action TraceGoods() {
        const int list = AddList(
            {{"Цикл", "По справочнику", kGoods}, Trace(Field(kGoods, kCode)), {"КонецЦикла"}});
        return {"Выполнить", MacroOf(list)};
    }

    static Action Enter(int component, const char* text) {
        return {"СтрокаУстановить", Component(component), text};
    }
};

TEST_F(Records, AreWrittenFromTheFormAndSurviveARestart) {
    Expect({
        {{{"ЗаписьРедактировать", kGoods}}, "#-1031"},
        {{Enter(kCodeEdit, "40"), Enter(kStockEdit, "3"), {"ЗаписьДобавить", kGoods}}, ""},
        {{Enter(kStockEdit, "4"), {"ЗаписьДобавить", kGoods}, Trace("not reached")}, "#-1041"},
        {{Enter(kCodeEdit, "50"), Enter(kStockEdit, "-1"), {"ЗаписьДобавить", kGoods}}, "#-1042"},
        {{Enter(kCodeEdit, "10"),
          Enter(kStockEdit, "6"),
          {"ЗаписьДобавитьИлиРедактировать", kGoods}},
         ""},
        {{Enter(kCodeEdit, "11"), {"ЗаписьРедактировать", kGoods}}, ""},
        {{Enter(kCodeEdit, "60"), {"ЗаписьДобавитьИлиРедактировать", kGoods}}, ""},
        {{{"ЗаписьПервая", kUnits}, {"ЗаписьРедактировать", kUnits}}, "#-31"},
        {{{"ЗаписьДобавить", 77}}, "#-1021"},
        {{{"СправочникиСохранитьИзменения"}}, ""},
    });
    Quit();
    Start(config);
    EXPECT_THAT(Rows(kGoods), testing::UnorderedElementsAre(
                                  Row{"11", "чай", "6", "1.50"}, Row{"20", "кофе", "7", "10.00"},
                                  Row{"30", "чай", "1", "2.25"}, Row{"40", "", "3", "0.00"},
                                  Row{"60", "", "6", "0.00"}));
}

TEST_F(Records, EveryKindOfInputGivesItsValueToAWriteAndToASearch) {
    enum { kMoves = 4 };
    enum { kUnitList = 10, kFreeList, kChecked, kDate, kCaption };
    config.Dictionary(kMoves, "Движения")
        .Integer("Единица")
        .Key()
        .Text("Место", 10)
        .Key()
        .Integer("Проверено")
        .Key()
        .DateTime("Дата")
        .Key()
        .Text("Без поля", 10)
        .Key();
    form.List(kUnitList).Items(kUnits, 1, 0).Bind(kMoves, 0);
    form.List(kFreeList).Bind(kMoves, 1);
    form.CheckBox(kChecked, "Проверено").Bind(kMoves, 2);
    form.DateTime(kDate).Bind(kMoves, 3);
    form.Label(kCaption, "надпись").Bind(kMoves, 4);
    const Action add{"ЗаписьДобавить", kMoves};
    const Action find{"ЗаписьНайтиРасш", kMoves, kCodeEdit};
    // A list without a dictionary is emptied whenever a record fills the form.
    const Action place = Enter(kFreeList, "склад");
    Expect({
        {{Enter(kUnitList, "кг"), place, Enter(kChecked, "1"), Enter(kDate, "05.03.2009 14:07:09"),
          add},
         ""},
        {{place, find}, "found"},
        {{place, Enter(kChecked, "0"), find, TraceError()}, "-10 missed"},
        {{Enter(kUnitList, "нет такой"), add, place, find}, "found"},
    });
    EXPECT_THAT(Rows(kMoves),
                testing::UnorderedElementsAre(Row{"9", "склад", "1", "05.03.2009 14:07:09", ""},
                                              Row{"0", "склад", "0", "05.03.2009 14:07:09", ""}));
}

TEST_F(Records, ASearchFillsTheFormAndFiresItsEventAfterTheList) {
    constexpr int kUnitList = 4;
    // It shows the names of the units and gives their numbers to the goods' stock.
    form.List(kUnitList).Items(kUnits, 1, 0).Bind(kGoods, kStock);
    const Action find{"ЗаписьНайти", kCodeEdit};
    const Action number{"ЗаписьПолучитьНомер", kGoods, Var(1)};
    Expect({
        {{Enter(kUnitList, "шт"),
          {"ЗаписьНайти", kUnitList},
          TraceError(),
          Trace(Component(kCodeEdit))},
         "0 20"},
        {{Enter(kCodeEdit, "20"), find, Trace(Component(kStockEdit))}, "7 found"},
        {{Enter(kCodeEdit, "25"), find, TraceError(), number, Trace(Var(1))}, "-10 0 missed"},
        {{Enter(kStockEdit, "1"), {"ЗаписьНайти", kStockEdit}, Trace(Component(kCodeEdit))}, "30"},
        // Only the extended search looks past the filter.
        {{{"ФильтрУстановить", Field(kGoods, kGroup), "чай"}, Enter(kCodeEdit, "20"), find},
         "missed"},
        {{Enter(kCodeEdit, "20"), {"ЗаписьНайтиРасш", kGoods, kCodeEdit}}, "found"},
        {{{"ЗаписьНайти", 77}}, "#-501"},
        {{{"ЗаписьНайти", kLooseEdit}}, "#-522"},
        {{{"ЗаписьНайтиРасш", kGoods, 77}}, "#-501"},
        {{{"ЗаписьНайтиРасш", kNotes, kCodeEdit}}, "#-1053"},
    });
}

TEST_F(Records, StepsTellOfTheEnds) {
    const auto step = [&](const char* command, int dictionary, const char* trace) {
        return Case{{{command, dictionary}, TraceError(), Trace(Component(kCodeEdit))}, trace};
    };
    const Action number{"ЗаписьПолучитьНомер", kGoods, Var(1)};
    Expect({
        step("ЗаписьСледующая", kGoods, "0 10"),
        step("ЗаписьПредыдущая", kGoods, "-8 10"),
        step("ЗаписьСледующая", kGoods, "0 20"),
        step("ЗаписьСледующая", kGoods, "-9 30"),
        step("ЗаписьСледующая", kGoods, "-9 30"),
        step("ЗаписьПервая", kGoods, "0 10"),
        step("ЗаписьПоследняя", kGoods, "0 30"),
        step("ЗаписьПредыдущая", kGoods, "0 20"),
        {{number, Trace(Var(1))}, "2"},
        step("ЗаписьПервая", kNotes, "-30 20"),
        step("ЗаписьСледующая", kNotes, "-30 20"),
        step("ЗаписьСбросить", kNotes, "0 20"),
        {{{"ЗаписьСбросить", kGoods}, number, TraceError(), Trace(Var(1))}, "-1031 0"},
        {{{"ЗаписьУдалить", kGoods}, TraceGoods()}, "10 20 30"},
        {{{"ЗаписьПервая", kGoods}, {"ЗаписьУдалить", kGoods}}, ""},
        step("ЗаписьУдалить", kGoods, "0 30"),
        step("ЗаписьСледующая", kGoods, "-9 30"),
        step("ЗаписьПредыдущая", kGoods, "-8 30"),
        {{{"ЗаписьСбросить", -1}}, "#-516"},
        {{{"ЗаписьПолучитьНомер", 77, Var(1)}}, "#-1021"},
    });
}

TEST_F(Records, StepsWrapAroundWhenTheSettingSaysSo) {
    settings.database.cycleTable = 1;
    Expect({
        {{{"ЗаписьПоследняя", kGoods}, {"ЗаписьСледующая", kGoods}, Trace(Component(kCodeEdit))},
         "10"},
        {{{"ЗаписьПредыдущая", kGoods}, TraceError(), Trace(Component(kCodeEdit))}, "-8 30"},
    });
}

TEST_F(Records, FiltersAndOrdersChooseWhatTheScriptSees) {
    const Operand group = Field(kGoods, kGroup);
    const Operand stock = Field(kGoods, kStock);
    const Action clear{"ФильтрСнять", kGoods};
    const Action goods = TraceGoods();
    Expect({
        {{{"ФильтрУстановить", group, "чай"}, goods}, "10 30"},
        {{{"ФильтрУстановить", group, "коф", "X начинается с A"}, goods}, "10 20 30"},
        {{clear,
          {"ФильтрУстановить", group, "а", "X содержит A"},
          {"ФильтрУстановить", stock, 5, "X != A"},
          goods},
         "30"},
        {{{"ФильтрУстановить", group, ""}, goods}, "20 30"},
        {{{"ФильтрУстановить", Field(kUnits, 0), 9},
          {"ФильтрСнять", -1},
          {"КоличествоСтрок", kUnits, Var(1)},
          Trace(Var(1)),
          goods},
         "2 10 20 30"},
        // The last of a run applies those before it, also when it is refused itself.
        {{{"ФильтрУстановить", group, "кофе"},
          {"ФильтрУстановить", stock, -1},
          TraceError(),
          goods},
         "-13 20"},
        {{clear,
          {"ФильтрУстановить", group, "чай"},
          {"ФильтрУстановить", Field(kGoods, kPrice), 1}},
         "#-1044"},
        {{goods}, "10 30"},
        {{clear, {"ФильтрУстановить", group, "кофе"}, {"ФильтрУстановить", stock, Component(77)}},
         "#-501"},
        {{goods}, "20"},
        {{clear, {"ПорядокСортировки", stock}, goods}, "30 10 20"},
        {{{"ПорядокСортировки", Field(kGoods, 4)},
          {"ПорядокСортировки", group},
          {"ПорядокСортировки", stock},
          goods},
         "20 30 10"},
        {{{"ПорядокСортировки", Field(kGoods, 4)}, {"ПорядокСортировки", Field(kGoods, 5)}, goods},
         "10 20 30"},
        {{{"ПорядокСортировки", Field(kGoods, kPrice)}}, "#-1023"},
        {{{"ПорядокСортировки", Field(-1, 0)}}, "#-516"},
    });
}

TEST_F(Records, WholeDictionaryCommandsKeepToTheFilter) {
    const Operand price = Field(kGoods, kPrice);
    const Action tea{"ФильтрУстановить", Field(kGoods, kGroup), "чай"};
    const Action clear{"ФильтрСнять", kGoods};
    Expect({
        {{tea, {"КоличествоСтрок", kGoods, Var(1)}, Trace(Var(1))}, "2"},
        {{{"СуммаСтолбца", price, Var(1)}, Trace(Var(1))}, "3.75"},
        {{{"СправочникМаксимальноеЗначение", Field(kGoods, kStock), Var(1)}, Trace(Var(1))}, "5"},
        {{{"СправочникУстановить", price, 1},
          clear,
          {"СуммаСтолбца", price, Var(1)},
          Trace(Var(1))},
         "12.00"},
        {{{"СправочникУстановить", Field(kGoods, kStock), -1}}, "#-1042"},
        {{{"СуммаСтолбца", Field(kGoods, kGroup), Var(1)}}, "#-524"},
        {{{"КоличествоСтрок", 77, Var(1)}}, "#-1021"},
        {{tea, {"ЗаписьУдалитьВсе", kGoods}, clear, TraceGoods()}, "20"},
        {{{"ФильтрУстановить", Field(kUnits, 0), 7}, {"ЗаписьУдалитьВсе", -1}, {"ФильтрСнять", -1}},
         ""},
    });
    EXPECT_THAT(Rows(kGoods), IsEmpty());
    EXPECT_THAT(Rows(kUnits), ElementsAre(Row{"9", "кг"}));
}

TEST_F(Records, ALockedDatabaseIsAFailureAndNeverAnAnswer) {
    const int lists[] = {
        AddList({{"ЗаписьНайтиРасш", kGoods, kCodeEdit}}),
        AddList({{"ЗаписьНайти", kCodeEdit}}),
        AddList({{"КоличествоСтрок", kGoods, Var(1)}}),
        AddList({{"ЗаписьУдалитьВсе", -1}}),
        AddList({{"ЗаписьСбросить", kGoods}}),
        AddList({{"ЗаписьДобавить", kGoods}}),
    };
    Start(config);
    AddGoods();
    std::thread([this] { EXPECT_EQ(View().GetDatabase()->LockExclusive(), RESULT_OK); }).join();
    AnswerAll(1);
    for (const int list : lists)
        EXPECT_EQ(RunList(list), "#-525") << list;
    View().GetDatabase()->ForceUnlockExclusive();
    EXPECT_EQ(Variable(1), "");
    EXPECT_EQ(Rows(kGoods).size(), 3U);
}

TEST_F(Records, DeletingTheDatabaseLeavesAnEmptyOneOrNone) {
    Listener pc;
    settings.communication.tcpPort = pc.Port();
    const int deleteInExchange = AddList({{"ОбменУстановить"}, {"БДУдалить"}});
    const int disconnect = AddList({{"ОбменРазорвать"}});
    const int deleteAndAdd =
        AddList({{"БДУдалить"}, Enter(kCodeEdit, "1"), {"ЗаписьДобавить", kGoods}});
    const int count = AddList({{"КоличествоСтрок", kGoods, Var(1)}});
    Start(config);
    AnswerAll();
    AddGoods();
    EXPECT_EQ(RunList(deleteInExchange), "#-526");
    EXPECT_EQ(RunList(disconnect), "");
    EXPECT_EQ(Rows(kGoods).size(), 3U);

    EXPECT_EQ(RunList(deleteAndAdd), "");
    EXPECT_THAT(Rows(kGoods), ElementsAre(Row{"1", "", "0", "0.00"}));
    EXPECT_THAT(Rows(kUnits), IsEmpty());

    // A database folder that is not there is a failed deletion, not a fresh start.
    std::filesystem::remove_all(folder.Host("files/KSDB"));
    EXPECT_EQ(RunList(deleteAndAdd), "#3");
    EXPECT_EQ(RunList(count), "#-1101");
    if (geteuid() != 0) {
        using std::filesystem::perms;
        std::filesystem::create_directory(folder.Host("files/KSDB"));
        permissions(folder.Host("files/KSDB"), perms::owner_read | perms::owner_exec);
        EXPECT_EQ(RunList(deleteAndAdd), "#-527");
        EXPECT_EQ(RunList(count), "#-1101");
        permissions(folder.Host("files/KSDB"), perms::owner_all);
    }
}

} // namespace
} // namespace ks::test
