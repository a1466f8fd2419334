// From the scanner, the keys and the monitors to the action lists.

#include "base/messages.h"
#include "comm/devices/device_monitors.h"
#include "data/db/locked_database.h"
#include "platform/sound.h"
#include "shell/runtime_view.h"
#include "tests/script/handlers/script_fixture.h"
#include "tests/support/fake_network.h"
#include "tests/support/test_device.h"

#include <atomic>
#include <thread>

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;

enum { kCode = 1, kOther, kButton, kBar };

class Input : public Script {
protected:
    Input() { form.Focus(kCode); }

    const Operand scanned = SystemVar("СосканированноеЗначение");
};

TEST_F(Input, AScanFillsTheFocusedEditIfItTakesScans) {
    form.Edit(kCode).ScanOnly().On("ПриИзменении", {Trace("never")});
    form.Edit(kOther).KeyboardOnly();
    Install(config);
    Launch({"/a"});

    Scan("4600001");
    EXPECT_EQ(Text(kCode), "4600001");
    Click(kOther);
    Scan("4600002");
    EXPECT_EQ(Text(kCode) + Text(kOther), "4600001");
    Click(kCode);
    Scan("Ёж");
    EXPECT_EQ(Text(kCode), "Ёж");
    EXPECT_EQ(TakeTraces(), "");
}

TEST_F(Input, TheListBeforeParsingRunsFirstAndNotForATypedCode) {
    form.Edit(kCode)
        .On("ПриСканированииДоРазбора", {Trace("before"), Trace(scanned)})
        .On("ПриСканировании", {Trace("edit"), Trace(Component(kCode))});
    for (const QString prefix : {"", "form "}) {
        Start(config);
        Scan("1");
        EXPECT_EQ(TakeTraces(), prefix + "before 1 edit 1");
        Type("2");
        Press(Qt::Key_Return);
        EXPECT_EQ(TakeTraces(), prefix + "edit 12");
        Quit();
        form.On("ПриСканировании", {Trace("form")});
    }
}

TEST_F(Input, AFormMayTakeScansWhereverTheFocusIs) {
    form.ScanAnywhere().On("ПриСканировании", {Trace(scanned)});
    form.Edit(kCode);
    form.Button(kButton, "");
    const int leave = AddList({{"ФормаОткрыть", 2}});
    config.Form(2).On("ПриСканировании", {Trace("never")});
    Start(config);

    Click(kButton);
    Scan("1\n2");
    EXPECT_EQ(RunList(leave), "1 2");
    Scan("3");
    EXPECT_EQ(TakeTraces(), "");
}

TEST_F(Input, ABurstLosesNothingWhileTheScriptMovesTheFocus) {
    const Action count{"Вычислить", Var(1), "||", Var(1), scanned};
    form.Edit(kCode).On("ПриСканировании", {count, {"ФокусУстановить", kOther}});
    form.Edit(kOther).On("ПриСканировании", {count, {"ФокусУстановить", kCode}});
    Start(config);

    QStringList codes;
    for (int i = 0; i < 1000; ++i)
        codes << QString::number(4600000 + i);
    Scan(codes.join(u'\n'));
    EXPECT_TRUE(WaitUntil([&] { return Variable(1).endsWith(codes.last()); }));
    EXPECT_EQ(Variable(1), codes.join(""));
}

TEST_F(Input, NeitherKeysNorScansReachAFormUnderABox) {
    form.On("ПриНажатииКнопки",
            {Trace(SystemVar("НажатаяКлавиша")), Trace(SystemVar("РежимКлавиатуры"))});
    form.Edit(kCode).On("ПриСканировании", {Trace(scanned), {"Сообщение", "Не найден"}});
    Start(config);
    Type("5a");
    EXPECT_EQ(TakeTraces(), "15 0 12 8");
    EXPECT_EQ(Text(kCode), "5a");

    Scan("1");
    Type("7");
    Scan("2");
    platform::PostMessage(View().Handle(), WM_KS_KEY, 17);
    Answer();
    EXPECT_EQ(TakeTraces(), "1");
    Scan("3");
    Answer();
    EXPECT_EQ(TakeTraces(), "3");
}

TEST_F(Input, TheGoodReadSoundIsTheSettingsOrTheAdapters) {
    TestDevice device;
    device.defaultSound = u"\\adapter.wav";
    device.Install();
    for (const QString name : {"adapter.wav", "own.wav", "#nosound#"})
        folder.Write(u'\\' + name, name.toStdString());
    std::vector<std::string> played;
    platform::SetSoundSink([&](std::string_view wave) { played.emplace_back(wave); });
    form.Edit(kCode);
    Start(config);

    for (const char* sound : {"", "\\own.wav", "#nosound#"}) {
        View().GetSettings().scanner.softGoodReadSound = sound;
        Scan("1");
    }
    EXPECT_THAT(played, ElementsAre("adapter.wav", "own.wav"));
    Quit();
}

TEST_F(Input, MessagesThatNameNothingAreDropped) {
    form.Edit(kCode).On("ПриВходе", {Trace("in")}).On("ПриСканировании", {Trace("never")});
    const int stop = AddList({{"ПереходСистемноеМеню"}});
    Start(config);
    TakeTraces();
    const auto postAll = [&](WParam componentId, LParam formId) {
        for (const uint32_t number :
             {WM_KS_COMPONENT_ENTER, WM_KS_SETFOCUS_NOTIFY, WM_KS_COMPONENT_CLICK,
              WM_KS_TABLE_SELECT, WM_KS_ENTER_KEY, WM_KS_COMPONENT_STATE, WM_KS_SCAN_DATA,
              WM_SCANNER_0930, WM_HOTKEY, WM_KS_MONITOR_EVENT})
            platform::PostMessage(View().Handle(), number, componentId, formId);
        Settle();
        EXPECT_EQ(TakeTraces(), "");
    };
    postAll(kCode, 77);
    postAll(0x611, 77);
    postAll(0x601, 77);
    RunList(stop);
    postAll(kCode, kForm);
}

TEST_F(Input, AListIsSkippedOnRequestWhenMemoryRunsOut) {
    const int list = AddList({Trace("ran")});
    Start(config);
    folder.SetFreeMemory(200);
    EXPECT_EQ(RunList(list), "ran");

    folder.SetFreeMemory(199);
    RunList(list);
    EXPECT_EQ(OpenBox().value().caption, "Недостаточно памяти");
    Answer("Да");
    EXPECT_EQ(RunList(list), "");
    Answer("Нет");
    EXPECT_EQ(TakeTraces(), "ran");
}

TEST_F(Input, ALockedDatabaseOffersToBreakTheLink) {
    settings.communication.tcpPort = ClosedPort();
    config.Dictionary(1, "Товары").Text("Код", 8).Key();
    form.KeepExchangeLink();
    const int list = AddList({{"ЗаписьПервая", 1}});
    Start(config);
    std::thread([&] { ASSERT_EQ(View().GetDatabase()->LockExclusive(), RESULT_OK); }).join();

    RunList(list);
    EXPECT_TRUE(Answer("Нет").endsWith(". Разорвать соединение принудительно?"));
    EXPECT_EQ(View().GetExchangeState(), 1);
    RunList(list);
    Answer("Да");
    EXPECT_EQ(View().GetExchangeState(), 0);
}

using Monitors = Script;

TEST_F(Monitors, BatteryAndServersReachTheStatusBarAndItsLists) {
    std::atomic<bool> isUp = false;
    const FakeNetwork network([&](const platform::IcmpPacket& request) {
        return isUp && FakeNetwork::HostNumber(request) == 2
                   ? FakeNetwork::Packets{FakeNetwork::Echo(request)}
                   : FakeNetwork::Packets{};
    });
    settings.pingServers = {{.server = "127.0.0.1", .timeout = 1},
                            {.server = "127.0.0.2", .timeout = 1}};
    settings.statusBar = {.battTimeout = 1, .pingTimeout = 1};
    folder.SetBattery(80, "Discharging");
    const Operand states = config.Compute("concat", PropertyAt(0, 201, 0), PropertyAt(0, 201, 1));
    form.StatusBar(kBar)
        .Add(BatteryCell{})
        .Add(ServersCell{})
        .On("ПриИзмененииСостоянияБатареи", {Assign(Var(2), Param(0)), Assign(Var(3), Param(1))})
        .On("ПриИзмененииДоступныхСерверов", {Assign(Var(1), states)});
    Start(config);
    const auto comesTo = [&](int variable, const QString& value) {
        return WaitUntil([&] {
            clock.Advance(1s);
            return Variable(variable) == value;
        });
    };
    const QImage before = Control(kBar).grab().toImage();

    folder.SetBattery(30, "Discharging");
    ASSERT_TRUE(comesTo(2, "30"));
    EXPECT_EQ(Variable(3), "0");
    EXPECT_NE(Control(kBar).grab().toImage(), before);
    folder.SetBattery(30, "Charging");
    ASSERT_TRUE(comesTo(2, "100"));
    EXPECT_EQ(Variable(3), "1");

    isUp = true;
    EXPECT_TRUE(comesTo(1, "01"));
    Quit();
}

TEST_F(Monitors, ExchangeChangesGoOnAfterOneThatNobodyHeard) {
    form.StatusBar(kBar).Add(ExchangeCell{}).On("ПриИзмененииСостоянияОбмена", {Trace(Param(0))});
    const int away = AddList({{"ФормаОткрыть", 2}});
    config.Form(2).Button(kButton, "").On("ПриНажатии", {{"ФормаПредыдущая"}});
    Start(config);
    const auto change = [&](int state) {
        View().GetServerMonitor().SetExchangeState(state);
        Settle();
        return TakeTraces();
    };

    EXPECT_EQ(change(1), "1");
    RunList(away);
    EXPECT_EQ(change(2), "");
    Click(kButton);
    EXPECT_EQ(change(0), "0");
}

} // namespace
} // namespace ks::test
