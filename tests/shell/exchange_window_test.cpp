#include "comm/exchange/exchange_session.h"
#include "shell/dialogs/controls.h"
#include "shell/runtime_view.h"
#include "shell/screens/exchange_dialog.h"
#include "shell/screens/main_menu_dialog.h"
#include "tests/support/app/terminal.h"
#include "tests/support/scripted_pc.h"

namespace ks::test {
namespace {

using Window = CExchangeDialog;

class ExchangeWindow : public Terminal {
protected:
    ExchangeWindow() {
        settings.communication.tcpPort = listener.Port();
        settings.communication.tcpIpPingTimeout = 3'600'000;
    }

    void Open() {
        Launch();
        Click(CMainMenuDialog::kLoadId);
        ASSERT_EQ(ScreenId(), SCREEN_EXCHANGE);
    }

    [[nodiscard]] bool Shows(const QString& state, int percent = -1) {
        return WaitUntil([&] {
            return Text(Window::kStateId) == state &&
                   Dialog()->Control<CProgressStatic>(Window::kProgressId).GetPercent() == percent;
        });
    }

    /// The labels and values that are visible.
    [[nodiscard]] QString Lines() const {
        QStringList texts;
        for (const int id : {Window::kInterfaceId, Window::kFirstLabelId, Window::kFirstValueId,
                             Window::kSecondLabelId, Window::kSecondValueId}) {
            if (Control(id).isVisible())
                texts << Text(id);
        }
        return texts.join(u'|');
    }

    Listener listener;
};

TEST_F(ExchangeWindow, FollowsAnUploadUntilThePcClosesIt) {
    Open();
    EXPECT_EQ(Dialog()->GetCaption(), u"Загрузка конфигурации"_s);
    EXPECT_TRUE(Shows(u"Подключение..."_s));
    ScriptedPc pc = ScriptedPc::Accept(listener);
    EXPECT_TRUE(Shows(u"Ожидание..."_s));

    EXPECT_EQ(pc.Ask(Wire(3).U8(1).U32(10)), Hex("00 00 04 00 00"));
    EXPECT_TRUE(Shows(u"Загрузка конфигурации"_s, 0));
    Advance(1s);
    EXPECT_EQ(pc.Ask(Wire(4).U32(0).U32(4).Raw("0123")), Hex("00"));
    EXPECT_TRUE(Shows(u"Загрузка конфигурации"_s, 40));
    Screenshot("exchange_upload");
    EXPECT_EQ(pc.Ask(Wire(4).U32(4).U32(6).Raw("456789")), Hex("00"));
    EXPECT_EQ(pc.Ask(Wire(19)), Hex("00"));
    pc.AnswerProbe();
    EXPECT_TRUE(Shows(u"Конф. загружена"_s, 100));
    Advance(4999ms);
    EXPECT_EQ(Text(Window::kStateId), u"Конф. загружена"_s);
    Advance(1ms);
    EXPECT_TRUE(Shows(u"Ожидание..."_s));

    EXPECT_EQ(pc.Ask(Wire(22).U32(1)), Hex("00"));
    EXPECT_TRUE(WaitUntil([this] { return ScreenId() == SCREEN_MAIN_MENU; }));
    EXPECT_EQ(pc.ReceiveFrame().kind, 0) << "the terminal hangs up";
    EXPECT_EQ(folder.Read(u"\\KS\\Config"), "0123456789");
}

TEST_F(ExchangeWindow, SaysWhyItCannotConnectAndForgetsItForTheNextTime) {
    settings.communication.tcpHost = u"127.0.0.1"_s;
    settings.communication.tcpPort = ClosedPort();
    Open();
    EXPECT_TRUE(Shows(u"Подключение...\r\nНе удалось под-ся к серверу"_s));
    EXPECT_EQ(Lines(), u"TCP/IP|Хост:|127.0.0.1|Порт:|%1"_s.arg(ClosedPort()));
    Screenshot("exchange_no_pc");
    Press(Qt::Key_Escape);
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    EXPECT_FALSE(View().GetExchangeSession().IsActive());

    View().GetSettings().communication.tcpPort = listener.Port();
    Click(CMainMenuDialog::kLoadId);
    EXPECT_EQ(Text(Window::kStateId), u"Подключение..."_s);
    EXPECT_EQ(ScriptedPc::Accept(listener).Ask(Wire(21)), Hex("00"));
}

TEST_F(ExchangeWindow, DescribesEachInterface) {
    settings.communication.btHost = u"Склад"_s;
    settings.communication.btKey = u"1234"_s;
    Launch();
    const QStringList cases[] = {
        {u"BTP:"_s, u"Bluetooth|Хост:|Склад|Ключ:|****"_s,
         u"Подключение...\r\nНе выбрано устройство"_s},
        {u"COM2:"_s, u"RS232|Скорость|115200"_s, u"Подключение...\r\nПорт недоступен"_s},
        {u"NONE"_s, u"NONE"_s, u"Не выбрано устройство"_s},
    };
    for (const QStringList& row : cases) {
        View().GetSettings().communication.portName = row[0];
        Click(CMainMenuDialog::kLoadId);
        EXPECT_EQ(Lines(), row[1]);
        EXPECT_EQ(Text(Window::kStateId), row[2]);
        Click(Window::kCloseId);
    }
}

} // namespace
} // namespace ks::test
