#include "tests/script/handlers/script_fixture.h"

#include "data/db/locked_database.h"
#include "forms/model/form.h"
#include "forms/table/table_wnd.h"
#include "shell/runtime_view.h"

#include <array>

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using Events = Script;

enum { kCode = 1, kClose, kModal = 2 };

TEST_F(Events, UrgentOnesRunFirstAndScansLast) {
    form.On("ПриСканировании", {Trace(SystemVar("СосканированноеЗначение"))});
    const int draining = AddList({Trace("("), {"ОбработатьСобытия"}, Trace(")")});
    const int ordinary = AddList({Trace("ordinary")});
    const int urgent = AddList({Trace("urgent")});
    Start(config);

    Run([&] {
        CRuntimeView& view = View();
        const auto click = [&](int id) {
            return view.FindComponent(id)->FindEventHandlers(EventKind::Click);
        };
        view.FireEvent(view.GetCurrentForm()->FindEventHandlers(EventKind::Scan), {.text = "scan"});
        view.FireEvent(click(draining));
        view.FireEvent(click(ordinary));
        view.FireEvent(click(urgent), {.urgent = true});
        view.ProcessEvents();
    });
    EXPECT_EQ(TakeTraces(), "urgent ( ordinary ) scan");
}

TEST_F(Events, AScanReachesTheFieldUnlessTheFormsListHasHandledIt) {
    const Operand scanned = SystemVar("СосканированноеЗначение");
    form.Edit(kCode);
    form.Focus(kCode).On("ПриСканировании", {{"ЕслиЗначение", scanned},
                                             {"Равно", 2},
                                             {"СобытиеОбработано"},
                                             {"КонецРавно"},
                                             {"Равно", 3},
                                             Failure(),
                                             {"КонецЕсли"}});
    Start(config);

    Scan("1");
    EXPECT_EQ(Text(kCode), "1");
    Scan("2");
    EXPECT_EQ(Text(kCode), "1");
    Scan("3");
    Answer();
    EXPECT_EQ(Text(kCode), "3");
}

TEST_F(Events, LeavingToTheMenuFromNestedListsEndsThemAll) {
    const int inner = config.Procedure("Выйти", {ByReference("Метка")},
                                       {Assign(Param(0), "changed"), {"ПереходСистемноеМеню"}});
    const int outer = config.Procedure("Внешняя", {}, {Call(inner, Var(1)), Trace("never")});
    const int nested = AddList({Call(outer), Trace("never")});
    form.Edit(kCode);
    form.Focus(kCode).On("ПриСканировании", {{"Цикл", "От A до B", -1, 1, 2},
                                             {"Выполнить", MacroOf(nested)},
                                             Trace("never"),
                                             {"КонецЦикла"}});
    Start(config);

    Scan("1");
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(TakeTraces(), "");
    EXPECT_EQ(Variable(1), "");
}

TEST_F(Events, AFailureInAFormThatAProcedureOpenedIsShown) {
    const int list =
        AddList({Call(config.Procedure("Окно", {}, {{"ФормаОткрытьМодально", kModal}}))});
    config.Form(kModal).Button(kClose, "Сбой").On("ПриНажатии", {Failure()});
    Start(config);

    RunList(list);
    Click(kClose);
    EXPECT_EQ(Answer(), "Вычислить: Неверный тип операции");
}

TEST_F(Events, FormsThatOpenEachOtherWithoutEndAreStopped) {
    const int list = AddList({{"ФормаОткрыть", 2}});
    config.Form(2).On("ПриОткрытии", {{"ФормаОткрыть", 3}});
    config.Form(3).On("ПриОткрытии", {{"ФормаОткрыть", 2}});
    Start(config);
    AnswerAll();

    RunList(list);
    EXPECT_THAT(Boxes(), ElementsAre("ФормаОткрыть: " + ResultText(-627)));
}

TEST_F(Events, TimersAreSilentUnderABoxOrAModalFormAndResumeWithTheirIds) {
    const Operand tick = MacroOf(AddList({Trace("tick")}));
    const Operand tock = MacroOf(AddList({Trace("tock")}));
    const int start = AddList({{"ТаймерЗапустить", Var(1), 10000, tick},
                               {"ТаймерЗапустить", Var(2), 10000, tick},
                               {"ТаймерЗапустить", Var(3), 15000, tock},
                               {"ТаймерОстановить", Var(2)},
                               {"НачатьОбработкуОшибок"},
                               {"ТаймерЗапустить", "constant", 1, tock},
                               {"ТаймерЗапустить", Var(4), 1000000, tick},
                               Trace(Var(4))});
    const int box = AddList({{"Сообщение", "Ждём"}});
    const int modal = AddList({{"ФормаОткрытьМодально", kModal}});
    const int stopFirst = AddList({{"ТаймерОстановить", Var(1)}});
    const int stopAll = AddList({{"ТаймерОстановить", ""}});
    config.Form(kModal).Button(kClose, "Закрыть").On("ПриНажатии", {{"ФормаЗакрыть"}});
    Start(config);
    const auto tracesAfter = [&](Milliseconds time) {
        Advance(time);
        return TakeTraces();
    };

    EXPECT_EQ(RunList(start), "4");
    EXPECT_EQ(tracesAfter(10s), "tick");

    RunList(box);
    Advance(60s);
    Answer();
    EXPECT_EQ(TakeTraces(), "");
    EXPECT_EQ(tracesAfter(10s), "tick");

    RunList(modal);
    Advance(60s);
    Click(kClose);
    EXPECT_EQ(TakeTraces(), "");
    RunList(stopFirst);
    EXPECT_EQ(tracesAfter(15s), "tock");

    RunList(stopAll);
    EXPECT_EQ(tracesAfter(2000s), "");
}

TEST_F(Events, TheDatabaseIsSavedAfterTheEventThatReachesTheThreshold) {
    settings.database.autoFlush = 3;
    settings.common.logUserFunctions = 1;
    config.Dictionary(1, "Счёт").Integer("Штук");
    const int count = AddList({{"Вычислить", Field(1, 0), "+", Field(1, 0), 1}});
    Start(config);
    AddRecords(1, {{"0"}});

    RunList(count);
    EXPECT_THAT(UserLog().toStdString(), Not(HasSubstr("Авосохр. БД")));
    RunList(count);
    EXPECT_THAT(UserLog().toStdString(), HasSubstr("Авосохр. БД (3/3)"));
    EXPECT_EQ(View().GetDatabase()->GetChangeCount(), 0);
}

TEST_F(Events, ARowEventReachesItsObjectsThroughPropertiesAndColoursOnlyItsRow) {
    enum { kGoods = 1, kTable = 5 };
    enum { kNumber, kShown, kRecord, kStyle };
    config.Dictionary(kGoods, "Товары").Text("Код", 8).Key().Text("Имя", 8);
    form.Table(kTable, kGoods, {{"Код", 0}})
        .On("ПриОтрисовкеСтроки",
            {Assign(PropertyAt(kShown, 201, config.Compute("-", Property(kShown, 200), 1)),
                    Property(kRecord, 301, {0, 1})),
             {"Если", "==", "Целые числа", Param(kNumber), 0},
             Assign(Property(kStyle, 211), ColorValue(0x00FF00)),
             {"КонецЕсли"},
             Assign(Var(1), config.Compute("concat", Var(1),
                                           config.Compute("concat", Param(kNumber),
                                                          PropertyAt(kShown, 201, 0))))});
    const int refresh = AddList({{"ФормаОбновить", -1}});
    Start(config);
    AddRecords(kGoods, {{"1", "Чай"}, {"2", "Мёд"}, {"3", "Соль"}});

    RunList(refresh);
    EXPECT_EQ(Variable(1), "0Чай1Мёд2Соль");

    const auto& table = dynamic_cast<CTableWnd&>(Control(kTable));
    const QPoint origin = table.viewport()->mapTo(table.window(), QPoint());
    const QImage screen = Screenshot("row_event");
    QRect green;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if ((screen.pixel(x, y) & 0xFFFFFF) == 0x00FF00)
                green |= QRect(x, y, 1, 1);
        }
    }
    // The last row is the current record, and shows as selected whatever its colour.
    const QRect first = table.GetRowRect(0).translated(origin);
    EXPECT_FALSE(green.isEmpty());
    EXPECT_TRUE(first.contains(green)) << first.y() << ' ' << green.y();
}

TEST_F(Events, ANewerConfigurationReplacesTheRunningOneWhenTheUserAgrees) {
    constexpr QStringView kCandidate = u"\\Обмен\\Config";
    settings.autoUpdate = {.filePath = kCandidate.toString(), .enabled = 1};
    config.Version(2, 5, 0, 7);
    const int tick = AddList({Trace("tick")});
    const auto release = [](std::array<int, 4> version) {
        CConfigBuilder candidate;
        candidate.Version(version[0], version[1], version[2], version[3]).Form(9, "Новая");
        return candidate.Bytes();
    };
    const auto publish = [&](const std::string& bytes) { folder.Write(kCandidate, bytes); };
    const auto installedIsCandidate = [&] {
        return RunTool({"cmp", folder.Host("files/KS/Config"), folder.Host("files/Обмен/Config")})
                   .status == 0;
    };
    Start(config);
    const std::string installed = folder.Read(u"\\KS\\Config");

    // What is no newer, or is cut short, is never offered; a refusal changes nothing either.
    for (const auto& candidate : {release({2, 5, 0, 7}), release({2, 4, 9, 9}),
                                  release({2, 4, 0, 99}), release({1, 9, 0, 0})}) {
        publish(candidate);
        Advance(60s);
        EXPECT_EQ(RunList(tick), "tick");
        EXPECT_TRUE(Boxes().empty()) << Boxes().join(u'\n').toStdString();
    }
    const std::string newer = release({2, 5, 1, 0});
    publish(newer.substr(0, newer.size() - 1));
    Advance(60s);
    RunList(tick);
    EXPECT_EQ(Answer("Да"), "Найдена свежая версия конфигурации. Обновить?");
    EXPECT_EQ(folder.Read(u"\\KS\\Config"), installed) << "the copy is checked before it is taken";
    publish(newer);
    Advance(60s);
    RunList(tick);
    EXPECT_EQ(Answer("Нет"), "Найдена свежая версия конфигурации. Обновить?");
    EXPECT_EQ(folder.Read(u"\\KS\\Config"), installed);
    EXPECT_EQ(ScreenId(), kForm);

    Advance(60s);
    RunList(tick);
    EXPECT_EQ(Answer("Да"), "Найдена свежая версия конфигурации. Обновить?");
    EXPECT_TRUE(installedIsCandidate());
    EXPECT_EQ(ScreenId(), 9) << "the new configuration runs";
}

} // namespace
} // namespace ks::test
