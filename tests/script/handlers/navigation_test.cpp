#include "base/messages.h"
#include "comm/exchange/exchange_session.h"
#include "forms/form_wnd.h"
#include "forms/model/form.h"
#include "shell/dialogs/password_dialog.h"
#include "shell/runtime_view.h"
#include "shell/screens/main_menu_dialog.h"
#include "tests/script/handlers/script_fixture.h"

#include <map>

namespace ks::test {
namespace {

using namespace builder;

enum { kA = 1, kB, kC, kMissing };
enum { kEdit = 1, kOtherEdit };

/// Three forms with two edits each. Every form can run every list, which a test names by the
/// number that Step returns.
class Navigation : public Script {
protected:
    Navigation() {
        for (const auto& [id, each] : forms) {
            each->Edit(kEdit);
            each->Edit(kOtherEdit);
        }
    }

    int Step(const Actions& actions) {
        const int list = AddList(actions);
        for (const int id : {kB, kC})
            forms[id]->Button(list, "").At(0, 0, 1, 1).Hidden().On("ПриНажатии", actions);
        return list;
    }

    void TraceFormEvents() {
        for (const auto& [id, each] : forms) {
            const std::string name(1, static_cast<char>('A' + id - kA));
            each->On("ПриИнициализации", {Trace("init" + name)})
                .On("ПриОткрытии", {Trace("open" + name)})
                .On("ПриЗакрытии", {Trace("close" + name)});
        }
    }

    /// The current form is the only one to be seen, and has the keys.
    void ExpectOn(int id) {
        ASSERT_EQ(ScreenId(), id);
        for (const auto& each : View().GetConfiguration().GetForms()) {
            const CFormWnd* window = each->GetWindow();
            EXPECT_EQ(window && window->isVisible() && window->updatesEnabled(),
                      each->GetId() == id)
                << "form " << each->GetId();
        }
        EXPECT_TRUE(View().GetCurrentForm()->GetWindow()->ContainsFocus());
    }

    void ExpectRefusal(int list, Result code) {
        const int before = ScreenId();
        EXPECT_EQ(RunList(list), "#" + QString::number(code));
        EXPECT_TRUE(Answer().endsWith(ResultText(code)));
        ExpectOn(before);
    }

    std::map<int, CFormBuilder*> forms{
        {kA, &form}, {kB, &config.Form(kB, "Склад")}, {kC, &config.Form(kC)}};
};

TEST_F(Navigation, AHiddenFormKeepsItsValuesAndAClosedOneStartsAnew) {
    TraceFormEvents();
    const int openB = Step({{"ФормаОткрыть", kB}, Trace("never")});
    const int openC = Step({{"ФормаОткрыть", kC}});
    const int back = Step({{"ФормаПредыдущая"}});
    const int close = Step({{"ФормаЗакрыть"}});
    const int home = Step({{"ПереходГлавноеМеню"}});
    Start(config);
    EXPECT_EQ(TakeTraces(), "initA openA");

    EXPECT_EQ(RunList(openB), "closeA initB openB");
    Fill(kEdit, "12");
    EXPECT_EQ(RunList(openC), "closeB initC openC");
    ExpectOn(kC);
    EXPECT_EQ(RunList(back), "closeC openB");
    EXPECT_EQ(Text(kEdit), "12");
    EXPECT_EQ(RunList(close), "closeB openA") << "Going back must not turn the way around";
    ExpectOn(kA);

    EXPECT_EQ(RunList(openB), "closeA initB openB");
    EXPECT_EQ(Text(kEdit), "");
    EXPECT_EQ(RunList(home), "closeB openA");
    EXPECT_EQ(RunList(back), "") << "The main menu raises no closing event";
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    EXPECT_FALSE(View().IsRunning());
}

TEST_F(Navigation, ARefusedSwitchChangesNothing) {
    TraceFormEvents();
    const std::pair<int, Result> refusals[] = {
        {Step({{"ФормаОткрыть", kMissing}}), -623},
        {Step({{"ФормаОткрыть", -2}}), -623},
        {Step({{"ФормаОткрыть", 955}}), -623},
        {Step({{"ФормаОткрыть", SCREEN_PASSWORD}}), -623},
        {Step({{"ФормаОткрытьМодально", kA}}), -625},
    };
    const std::pair<int, Result> refusalsInModalForm[] = {
        {Step({{"ФормаОткрыть", kC}}), -626},
        {Step({{"ПереходГлавноеМеню"}}), -626},
        {Step({{"ФормаОбменаОткрыть"}}), -626},
        {Step({{"ФормаОткрытьМодально", kB}}), -625},
        {Step({{"ПереходОперационнаяСистема"}}), -626},
    };
    const int modal = Step({{"ФормаОткрытьМодально", kB}});
    const int menu = Step({{"ПереходСистемноеМеню"}});
    const int quit = Step({{"ПереходОперационнаяСистема"}});
    Start(config);
    TakeTraces();

    for (const auto& [list, code] : refusals)
        ExpectRefusal(list, code);
    RunList(modal);
    for (const auto& [list, code] : refusalsInModalForm)
        ExpectRefusal(list, code);

    RunList(menu);
    ASSERT_EQ(Ending(), std::nullopt) << "The refused exit must be forgotten";
    Start(config);
    Run([&] {
        View().FireEvent(View().FindComponent(quit)->FindEventHandlers(EventKind::Click));
        View().ProcessEvents();
    });
    EXPECT_EQ(Ending(), CTerminalApp::Ending::Exit);
}

TEST_F(Navigation, AModalFormHoldsItsOpenersListAndGivesTheFocusBack) {
    TraceFormEvents();
    const int modalB = Step({{"ФормаОткрытьМодально", kB}, Trace("afterB")});
    const int modalC = Step({{"ФормаОткрытьМодально", kC}, Trace("afterC")});
    const int back = Step({{"ФормаПредыдущая"}});
    const int close = Step({{"ФормаЗакрыть"}});
    forms[kC]->Focus(kEdit);
    Start(config);
    Click(kOtherEdit);
    TakeTraces();

    EXPECT_EQ(RunList(modalB), "initB openB");
    ExpectOn(kB);
    Scan("nobody's");
    EXPECT_EQ(RunList(modalC), "initC openC");
    Scan("1");
    EXPECT_EQ(Text(kEdit), "1");
    EXPECT_EQ(RunList(close), "closeC afterC");
    ExpectOn(kB);
    EXPECT_EQ(RunList(back), "closeB afterB");
    ExpectOn(kA);

    EXPECT_EQ(Text(kOtherEdit), "");
    Scan("2");
    EXPECT_EQ(Text(kOtherEdit), "2");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), kEdit);
    EXPECT_EQ(RunList(modalC), "initC openC");
    EXPECT_EQ(Text(kEdit), "");
    // The program ends under the modal form.
}

TEST_F(Navigation, AModalFormReturnsToItsOpenerWhateverItsHistory) {
    const int openB = Step({{"ФормаОткрыть", kB}});
    const int openC = Step({{"ФормаОткрыть", kC}});
    const int openA = Step({{"ФормаОткрыть", kA}});
    const int close = Step({{"ФормаЗакрыть"}});
    const int modalB = Step({{"ФормаОткрытьМодально", kB}});
    Start(config);
    // This leaves B closed, with C as its way back, and B as A's way back.
    for (const int list : {openC, openB, openA, openC, openB, close, close, modalB})
        RunList(list);
    ExpectOn(kB);
    RunList(close);
    ExpectOn(kA);
}

TEST_F(Navigation, AFormMayLeaveWhileItOpens) {
    forms[kB]->On("ПриИнициализации", {{"ФормаЗакрыть"}}).On("ПриОткрытии", {Trace("never")});
    forms[kC]->On("ПриОткрытии", {{"ФормаПредыдущая"}});
    std::vector<int> lists;
    for (const int id : {kB, kC}) {
        lists.push_back(Step({{"ФормаОткрытьМодально", id}, Trace("back")}));
        lists.push_back(Step({Trace("back"), {"ФормаОткрыть", id}}));
    }
    Start(config);
    for (const int list : lists) {
        EXPECT_EQ(RunList(list), "back");
        ExpectOn(kA);
    }
}

TEST_F(Navigation, AClosingListThatOpensAFormRunsOnceAndWins) {
    form.On("ПриЗакрытии", {Trace("closing"), {"ФормаОткрыть", kC}});
    forms[kB]->On("ПриОткрытии", {Trace("never")});
    const int openB = Step({{"ФормаОткрыть", kB}});
    const int back = Step({{"ФормаПредыдущая"}});
    Start(config);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(RunList(openB), "closing");
        ExpectOn(kC);
        RunList(back);
        ExpectOn(kA);
    }
}

TEST_F(Navigation, TheMenuIsReachedFromAProcedureOfNestedModalForms) {
    const int leave = config.Procedure("Выйти", {ByReference("Метка")}, {{"ПереходСистемноеМеню"}});
    const int modalB = Step({{"ФормаОткрытьМодально", kB}, Trace("never")});
    const int modalC = Step({{"ФормаОткрытьМодально", kC}, Trace("never")});
    const int menu = Step({Call(leave, Component(kEdit)), Trace("never")});
    config.Dictionary(1, "Товары").Text("Код", 8).Key();
    for (int round = 0; round < 2; ++round) {
        Start(config);
        RunList(modalB);
        RunList(modalC);
        ExpectOn(kC);
        EXPECT_EQ(RunList(menu), "");
        EXPECT_EQ(View().GetDatabase(), nullptr);
        EXPECT_EQ(Focused(), CMainMenuDialog::kRunId);
        EXPECT_TRUE(Control(CMainMenuDialog::kRunId).hasFocus());
    }
}

TEST_F(Navigation, APasswordMayComeFromAVariable) {
    forms[kB]->Password("%vid01");
    const int open = Step({{"ФормаОткрыть", kB}});
    const int back = Step({Assign(Var(1), "Ab"), {"ФормаПредыдущая"}});
    Start(config);
    RunList(open);
    ExpectOn(kB);
    RunList(back);

    RunList(open);
    EXPECT_EQ(Dialog()->GetCaption(), "Ввод пароля");
    EXPECT_EQ(Text(CPasswordDialog::kPromptId), "Введите пароль для формы\n'Склад'");
    Type("ab");
    Click(IDOK);
    EXPECT_EQ(LastError(), -509);
    Answer();
    ExpectOn(kA);

    RunList(open);
    Click(IDCANCEL);
    EXPECT_EQ(LastError(), 0);
    ExpectOn(kA);

    RunList(open);
    Type("Ab");
    Click(IDOK);
    ExpectOn(kB);
}

TEST_F(Navigation, ASecondTapDoesNotPressTheNextFormsButton) {
    const int openB = AddList({{"ФормаОткрыть", kB}});
    forms[kB]->Button(openB, "Удалить").On("ПриНажатии", {Trace("never")});
    Start(config);
    for (int tap = 0; tap < 2; ++tap)
        platform::PostMessage(View().Handle(), WM_KS_COMPONENT_CLICK, openB);
    Settle();
    ExpectOn(kB);
    EXPECT_EQ(TakeTraces(), "");
}

TEST_F(Navigation, AListThatOutlivesItsFormFindsNoComponents) {
    const int about = config.Procedure("О программе", {}, {{"ФормаОткрыть", SCREEN_ABOUT}});
    const int list = Step({Call(about),
                           {"ФокусУстановить", kEdit},
                           {"КомпонентСледующий"},
                           {"ФормаОбновить", -1},
                           {"ФормаОчистить", -1},
                           Trace(SystemVar("КодОшибки")),
                           {"КомпонентЗаблокировать", -1, "Недоступен"}});
    form.Focus(kEdit);
    Start(config);
    EXPECT_EQ(RunList(list), "-512 #-501");
    Answer();
    ASSERT_EQ(ScreenId(), SCREEN_ABOUT);
    Press(Qt::Key_Return);
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU) << "The hidden form must not take the keys";
}

TEST_F(Navigation, TimersEndWithTheirForm) {
    const int tick = Step({Trace("tick")});
    const int start = Step({{"ТаймерЗапустить", Var(1), 1000, MacroOf(tick)}});
    const int openB = Step({{"ФормаОткрыть", kB}});
    Start(config);
    RunList(start);
    Advance(1s);
    EXPECT_EQ(RunList(openB), "tick");
    Advance(5s);
    EXPECT_EQ(TakeTraces(), "");
}

TEST_F(Navigation, TheExchangeScreenReturnsToItsFormWithoutAPassword) {
    settings.communication.tcpPort = ClosedPort();
    forms[kB]->Password("1").KeepExchangeLink().On("ПриЗакрытии", {{"ФормаОткрытьМодально", kC}});
    const int openB = Step({{"ФормаОткрыть", kB}});
    const int exchange = Step({{"ФормаОбменаОткрыть"}});
    const int back = Step({{"ФормаПредыдущая"}});
    Start(config);
    const CExchangeSession& session = View().GetExchangeSession();
    EXPECT_FALSE(session.IsActive());
    RunList(openB);
    Type("1");
    Click(IDOK);
    EXPECT_TRUE(session.IsActive());
    View().GetCurrentForm()->Properties().password.clear();

    RunList(exchange);
    EXPECT_FALSE(session.IsActive()) << "The modal form keeps no link";
    RunList(back);
    ASSERT_EQ(ScreenId(), SCREEN_EXCHANGE);
    View().GetConfiguration().FindFormById(kB)->Properties().password = "1";
    Press(Qt::Key_Return);
    ExpectOn(kB);
    EXPECT_TRUE(session.IsActive());
    EXPECT_EQ(View().GetCurrentForm()->GetReturnTarget(), kA);
}

} // namespace
} // namespace ks::test
