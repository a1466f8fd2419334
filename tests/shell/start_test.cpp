#include "base/messages.h"
#include "comm/exchange/exchange_session.h"
#include "data/db/locked_database.h"
#include "shell/dialogs/password_dialog.h"
#include "shell/main_frame.h"
#include "shell/runtime_view.h"
#include "shell/screens/main_menu_dialog.h"
#include "tests/support/app/terminal.h"

namespace ks::test {
namespace {

using builder::CConfigBuilder;
using Menu = CMainMenuDialog;

constexpr int kForm = 7;
constexpr QStringView kDatabaseFile = u"\\KSDB\\data.ksdb";

CConfigBuilder WithDictionary() {
    CConfigBuilder config;
    config.Dictionary(1, "Товары").Text("Код", 13).Key();
    config.Form(kForm, "Главная");
    return config;
}

class Starting : public Terminal {
protected:
    void ExpectUsableMenu() {
        EXPECT_FALSE(View().IsRunning());
        EXPECT_EQ(View().GetDatabase(), nullptr);
        ASSERT_EQ(ScreenId(), SCREEN_MAIN_MENU);
        EXPECT_TRUE(Control(Menu::kRunId).isVisible() && Control(Menu::kRunId).isEnabled());
        EXPECT_TRUE(Control(Menu::kRunId).hasFocus());
    }
};

TEST_F(Starting, EachFailureIsShownOnceAndLeavesAUsableMenu) {
    Launch();
    const auto expectRefusal = [&](const QString& message) {
        Press(Qt::Key_Return);
        Screenshot("start_failure");
        EXPECT_EQ(Answer().left(message.size()), message);
        ExpectUsableMenu();
    };
    expectRefusal("Не найден файл конфигурации.");

    folder.Write(u"\\KS\\Config", WithDictionary().Bytes().substr(0, 100));
    expectRefusal("Неверный формат файла конфигурации.");

    Install(WithDictionary().StartWith(-1));
    expectRefusal("Не найдена главная форма");

    Install(WithDictionary());
    View().GetSettings().database.path = u"\\Нет\\Папки"_s;
    expectRefusal("[3] ");
    View().GetSettings().database.path = u"\\KSDB"_s;
    folder.Write(kDatabaseFile, std::string(4096, 'x'));
    AnswerAll();
    Press(Qt::Key_Return);
    EXPECT_THAT(Boxes(), testing::Contains(testing::Truly([](const QString& text) {
                    return text.startsWith(u"Ошибка при инициализации БД. ");
                })));
    ExpectUsableMenu();
}

TEST_F(Starting, RefusedStartFormStopsTheConfiguration) {
    CConfigBuilder config;
    config.Form(kForm, "Склад").Password("1");
    Start(config);
    Screenshot("form_password");
    Type("2");
    Press(Qt::Key_Return);
    Answer();
    ExpectUsableMenu();

    Press(Qt::Key_Return);
    Click(IDCANCEL);
    ExpectUsableMenu();

    Press(Qt::Key_Return);
    Type("1");
    Press(Qt::Key_Return);
    EXPECT_EQ(ScreenId(), kForm);
    EXPECT_FALSE(View().GetScreen<Menu>().isVisible());
    EXPECT_FALSE(folder.Exists(kDatabaseFile)) << "There are no dictionaries";
}

TEST_F(Starting, ArgumentOrSettingStartsAtOnce) {
    Install(WithDictionary());
    const auto firstScreen = [&](const QStringList& arguments) {
        Launch(arguments);
        const int id = ScreenId();
        Quit();
        return id;
    };
    EXPECT_EQ(firstScreen({"-a"}), SCREEN_MAIN_MENU);
    EXPECT_EQ(firstScreen({"x", "/Auto"}), kForm);
    settings.common.configAutoStart = 1;
    EXPECT_EQ(firstScreen({}), kForm);
}

TEST_F(Starting, MenuBarLeadsToTheStartFormAndOutOfTheConfiguration) {
    CConfigBuilder config = WithDictionary();
    config.Form(8).Button(1, "");
    Start(config);
    Run([&] { View().GoToForm(8); });
    const auto post = [&](uint32_t number, WParam code) {
        platform::PostMessage(View().Handle(), number, code);
        Settle();
    };
    post(WM_KS_SCREEN_COMMAND, SCREEN_CMD_SETTINGS);
    EXPECT_EQ(ScreenId(), 8);
    post(WM_COMMAND, ID_MENU_MAIN);
    EXPECT_EQ(ScreenId(), kForm);
    post(WM_COMMAND, ID_MENU_EXIT);
    ExpectUsableMenu();
}

TEST_F(Starting, ScriptsLinkOutranksAFormsAndAnOpenLinkHoldsBackSaving) {
    settings.communication.tcpHost = u"127.0.0.1"_s;
    settings.communication.tcpPort = ClosedPort();
    settings.database.autoFlush = 1;
    Start(WithDictionary());
    const CExchangeSession& session = View().GetExchangeSession();
    EXPECT_EQ(View().GetExchangeState(), 0);
    ASSERT_EQ(View().GetDatabase()->Clear(1), RESULT_OK);

    ASSERT_TRUE(View().ConnectExchange(ConnectionKind::Form, false, 0));
    EXPECT_EQ(View().GetExchangeState(), 1);
    EXPECT_FALSE(View().GetDatabase()->IsAutoSaveDue());

    ASSERT_TRUE(View().ConnectExchange(ConnectionKind::Script, true, 300));
    ASSERT_TRUE(View().ConnectExchange(ConnectionKind::Form, false, 0));
    EXPECT_EQ(session.GetConnectionKind(), ConnectionKind::Script);
    EXPECT_TRUE(View().GetDatabase()->IsAutoSaveDue());
    // The program ends under the live worker.
}

} // namespace
} // namespace ks::test
