#include "comm/exchange/exchange_session.h"
#include "forms/table/table_wnd.h"
#include "shell/main_frame.h"
#include "shell/runtime_view.h"
#include "shell/screens/exchange_dialog.h"
#include "shell/screens/exchange_progress_dialog.h"
#include "shell/screens/main_menu_dialog.h"
#include "tests/support/app/terminal.h"
#include "tests/support/scripted_pc.h"

#include <QTest>

#include <future>

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Progress = CExchangeProgressDialog;

constexpr int kForm = 1, kGoods = 4;
enum { kConnect = 1, kConnectBlocking, kDisconnect, kAsk, kOpenWindow, kTick, kTable };
enum { kResult = 1, kAnswerCode, kAnswerText, kTicks, kTimer };

CConfigBuilder Application() {
    CConfigBuilder config;
    config.Dictionary(kGoods, "Товары").Text("Код", 13).Key();
    CFormBuilder& form = config.Form(kForm, "Склад");
    const auto button = [&form](int id, const char* caption, const Actions& actions) {
        form.Button(id, caption).On("ПриНажатии", actions);
    };
    button(kConnect, "Связь", {{"ОбменУстановить", "Не блокирующий", Var(kResult)}});
    button(kConnectBlocking, "Блокирующая связь",
           {{"ОбменУстановить", "Блокирующий", Var(kResult)},
            {"ТаймерЗапустить", Var(kTimer), 1000, Macro(kTick, "ПриНажатии")}});
    button(kDisconnect, "Отбой", {{"ОбменРазорвать"}});
    button(kAsk, "Запрос",
           {{"ОбменОтправитьЗапрос", 7, "Да", None(), Var(kResult), Var(kAnswerCode),
             Var(kAnswerText)}});
    button(kOpenWindow, "Обмен", {{"ФормаОбменаОткрыть"}});
    button(kTick, "Счёт", {{"Вычислить", Var(kTicks), "+", Var(kTicks), 1}});
    form.Table(kTable, kGoods, {{"Код", 0}});
    return config;
}

class ExchangeCommands : public Terminal {
protected:
    ExchangeCommands() {
        settings.communication.tcpPort = listener.Port();
        settings.communication.tcpIpPingTimeout = 3'600'000;
    }

    void Connect(int button) {
        Start(Application());
        Click(button);
        EXPECT_EQ(Variable(kResult), u"0"_s);
        pc = ScriptedPc::Accept(listener);
    }

    /// The program stands still until the answer comes, so the PC needs a thread of its own.
    void Ask(const std::function<void(const PcFrame&)>& answer) {
        auto request = std::async(std::launch::async, [&] {
            const PcFrame frame = pc.AwaitRequest();
            answer(frame);
            return frame.data;
        });
        Click(kAsk);
        EXPECT_EQ(request.get(), Hex("12 07 00 00 00 02 00 C4 E0"));
    }

    void AskAndHear(int code) {
        Ask([&](const PcFrame& request) { pc.Answer(request, code); });
    }

    void BeginImport() {
        ASSERT_EQ(pc.Ask(Wire(14).U8(0).U32(2).U8(0))[0], 0);
        EXPECT_EQ(pc.Ask(Wire(16).U32(0).U32(1).Text("A")), Hex("00"));
        ASSERT_TRUE(WaitUntil(
            [this] { return Dialog() && Text(Progress::kStateId) == u"Загрузка данных"; }));
    }

    [[nodiscard]] int TableRows() const {
        return dynamic_cast<CTableWnd&>(Control(kTable)).GetItemCount();
    }

    [[nodiscard]] bool Resumes() {
        return WaitUntil([this] {
            return !Dialog() && View().GetExchangeSession().GetStatusWord() == PauseStatus::Idle;
        });
    }

    Listener listener;
    ScriptedPc pc;
};

TEST_F(ExchangeCommands, UploadedConfigurationRuns) {
    Launch();
    Click(CMainMenuDialog::kLoadId);
    EXPECT_EQ(ScriptedPc::Accept(listener).Upload(Application().Bytes()), 0);
    Click(CExchangeDialog::kCloseId);
    Click(CMainMenuDialog::kRunId);
    EXPECT_EQ(ScreenId(), kForm);

    Click(kAsk);
    EXPECT_THAT(Answer().toStdString(), HasSubstr("Обмен не включен"));
}

TEST_F(ExchangeCommands, OpenLinkRefreshesTheFormAndCarriesRequests) {
    Connect(kConnect);
    EXPECT_EQ(pc.Import(0, {Wire().Text("A"), Wire().Text("B")}), 0);
    EXPECT_THAT(pc.Waits(), ElementsAre(600000));
    EXPECT_TRUE(WaitUntil([this] { return TableRows() == 2; }));

    AskAndHear(129);
    EXPECT_EQ(Variable(kResult), u"-3016"_s);
    Click(kConnectBlocking);
    EXPECT_EQ(Variable(kResult), u"0"_s);
    EXPECT_FALSE(View().GetExchangeSession().PauseMode()) << "the open link stays as it is";
    Click(kDisconnect);
    EXPECT_EQ(pc.ReceiveFrame().kind, 0);
}

TEST_F(ExchangeCommands, PcPausesTheConfigurationForOneOperation) {
    Connect(kConnectBlocking);
    BeginImport();
    EXPECT_EQ(Dialog()->GetCaption(), u"Идет обмен..."_s);
    Screenshot("exchange_progress");
    Advance(1s);
    EXPECT_EQ(Variable(kTicks), u""_s);
    EXPECT_EQ(pc.Ask(Wire(15)), Hex("00"));
    ASSERT_TRUE(Resumes());
    EXPECT_EQ(TableRows(), 1);
    Advance(1s);
    EXPECT_EQ(Variable(kTicks), u"1"_s);

    EXPECT_EQ(pc.Ask(Wire(10).U8(0).U8(0)), Hex("00"));
    EXPECT_THAT(pc.Waits(), ElementsAre(30000, 360000));
    ASSERT_TRUE(Resumes());
    EXPECT_THAT(Rows(kGoods), IsEmpty());
}

TEST_F(ExchangeCommands, CancelKeepsWhatCameAndTurnsThePcAway) {
    settings.communication.blockedWindowDefferedShowTimeout = 2000;
    Connect(kConnectBlocking);
    BeginImport();
    EXPECT_FALSE(Dialog()->isVisible());
    Press(Qt::Key_Return);
    Advance(2s);
    ASSERT_TRUE(Dialog() && Dialog()->isVisible());
    Click(Progress::kCancelId);
    ASSERT_TRUE(Resumes());
    EXPECT_THAT(Rows(kGoods), ElementsAre(Row{u"A"_s}));

    Advance(3499ms);
    EXPECT_EQ(pc.Ask(Wire(21)), Hex("0B"));
    Advance(1ms);
    EXPECT_EQ(pc.Ask(Wire(21)), Hex("00"));
}

TEST_F(ExchangeCommands, BlockingRequestLastsUntilThePcEndsTheExchange) {
    Connect(kConnectBlocking);
    Ask([this](const PcFrame&) { clock.Advance(5s); });
    EXPECT_EQ(Variable(kResult), u"-3012"_s);
    AskAndHear(11);
    EXPECT_EQ(Variable(kResult), u"-3014"_s);
    EXPECT_EQ(Variable(kAnswerCode), u""_s);

    AskAndHear(0);
    EXPECT_EQ(pc.Ask(Wire(10).U8(0).U8(0)), Hex("00"));
    EXPECT_EQ(pc.Import(0, {Wire().Text("A")}), 0);
    Settle();
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(pc.Ask(Wire(19).U32(42).Text("\xCE\xCA")), Hex("00"));
    pc.AnswerProbe();
    ASSERT_TRUE(Resumes());
    EXPECT_EQ(Variable(kResult), u"0"_s);
    EXPECT_EQ(Variable(kAnswerCode), u"42"_s);
    EXPECT_EQ(Variable(kAnswerText), u"ОК"_s);
    EXPECT_EQ(TableRows(), 1);
}

// The program stands still while the request is out, and the operator, who sees nothing happen,
// taps where the dialog's "Отменить" appears afterwards.
TEST_F(ExchangeCommands, TapWhileTheRequestIsOutIsNotKept) {
    Connect(kConnectBlocking);
    const Progress layout(View(), nullptr);
    const QPoint point = layout.pos() + layout.Control(Progress::kCancelId).geometry().center();
    // The tap waits for the program, as one on the screen would, and finds what is there then.
    const auto tap = [point] {
        QWidget* frame = GetMainFrame();
        QWidget* hit = frame->childAt(point) ? frame->childAt(point) : frame;
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(frame, point));
    };
    Ask([&](const PcFrame& request) {
        QMetaObject::invokeMethod(GetMainFrame(), tap, Qt::QueuedConnection);
        pc.Answer(request, 0);
    });
    ASSERT_TRUE(Dialog() && Dialog()->isVisible());

    EXPECT_EQ(pc.Ask(Wire(21)), Hex("00")) << "the PC's exchange is served";
    EXPECT_EQ(pc.Ask(Wire(19).U32(0).Text("")), Hex("00"));
    pc.AnswerProbe();
    ASSERT_TRUE(Resumes());
    EXPECT_EQ(Variable(kResult), u"0"_s);
}

TEST_F(ExchangeCommands, ExchangeWindowBorrowsTheScriptsLinkAndGivesItBack) {
    Connect(kConnectBlocking);
    Click(kOpenWindow);
    EXPECT_EQ(Dialog()->GetCaption(), u"Обмен данными"_s);
    pc = ScriptedPc::Accept(listener);
    EXPECT_EQ(pc.Upload("new configuration"), 2);
    EXPECT_EQ(pc.Import(0, {Wire().Text("A")}), 0);
    EXPECT_TRUE(
        WaitUntil([this] { return Text(CExchangeDialog::kStateId) == u"Данные загружены"; }));

    Click(CExchangeDialog::kCloseId);
    EXPECT_EQ(ScreenId(), kForm);
    pc = ScriptedPc::Accept(listener);
    EXPECT_EQ(pc.Ask(Wire(10).U8(0).U8(0)), Hex("00"));
    EXPECT_THAT(pc.Waits(), ElementsAre(30000, 360000));
}

TEST_F(ExchangeCommands, ProgramThatEndsDuringAPauseKeepsWhatCame) {
    Connect(kConnectBlocking);
    BeginImport();
    Quit();
    Start(Application());
    EXPECT_THAT(Rows(kGoods), ElementsAre(Row{u"A"_s}));
}

} // namespace
} // namespace ks::test
