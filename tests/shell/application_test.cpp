#include "platform/files.h"
#include "platform/module.h"
#include "platform/power.h"
#include "platform/ui/desktop.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/dialogs/password_dialog.h"
#include "shell/runtime_view.h"
#include "shell/screens/about_dialog.h"
#include "shell/screens/main_menu_dialog.h"
#include "tests/support/app/terminal.h"
#include "tests/support/test_device.h"

namespace ks::test {
namespace {

using testing::HasSubstr;
using Menu = CMainMenuDialog;
using About = CAboutDialog;

constexpr QStringView kSettingsFile = u"\\KS\\KS.ini";

class Application : public Terminal {
protected:
    ~Application() override {
        platform::SetModuleFolder({});
        platform::SetFileFault(nullptr);
    }

    /// With the adapter's status in front.
    QString DeviceLineOfAboutBox() {
        Launch();
        Click(Menu::kAboutId);
        const QString line = Text(About::kDeviceId);
        const auto status = static_cast<int>(View().GetSystemLibrary().GetStatus());
        Quit();
        return QString::number(status) + u' ' + line;
    }

    std::optional<TestDevice> device;
};

TEST_F(Application, MenuAndAboutBoxAreWorkedByKeysAlone) {
    Launch();
    Screenshot("main_menu");
    EXPECT_EQ(View().window()->windowTitle(), "KSCE");
    EXPECT_EQ(View().window()->size(), QSize(240, 320));
    EXPECT_EQ(Focused(), Menu::kRunId);
    for (int id = Menu::kRunId; id < Menu::kExitId; ++id)
        EXPECT_EQ(Control(id + 1).y() - Control(id).y() - Control(id).height(), 12);

    Press(Qt::Key_Up);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    Press(Qt::Key_Return);
    ASSERT_EQ(ScreenId(), SCREEN_ABOUT);
    Screenshot("about");
    EXPECT_EQ(Text(About::kVersionId), "Версия: 4.5.0.99\nВерсия компиляции: 37");
    EXPECT_EQ(Control(About::kDeviceId).geometry().bottom() + 2, Control(About::kCloseId).y());
    Press(Qt::Key_Escape);
    EXPECT_EQ(ScreenId(), SCREEN_ABOUT);

    Press(Qt::Key_Return);
    ASSERT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(Focused(), Menu::kAboutId);
    EXPECT_EQ(platform::GetTaskBar(), platform::TaskBar::Hidden);

    Press(Qt::Key_Tab);
    EXPECT_EQ(Text(Menu::kExitId), "Выход");
    Press(Qt::Key_Space);
    EXPECT_EQ(Ending(), CTerminalApp::Ending::Exit);
    EXPECT_EQ(platform::GetTaskBar(), platform::TaskBar::Shown);
    EXPECT_THAT(folder.Read(kSettingsFile), HasSubstr("ExchangeID = 1718"));
}

TEST_F(Application, DoubleTapOnCloseDoesNotAlsoExit) {
    Launch();
    Click(Menu::kAboutId);
    for (int tap = 0; tap < 2; ++tap)
        platform::PostMessage(Dialog()->Handle(), WM_COMMAND, About::kCloseId);
    Settle();
    ASSERT_EQ(Ending(), std::nullopt);
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
}

TEST_F(Application, AboutBoxTellsWhatBecameOfTheAdapter) {
    WriteHostFile(folder.Host("device-id"), "0102030405060708\n");
    EXPECT_EQ(DeviceLineOfAboutBox(), "0 DeviceID: 17180154-01020304-05060708");

    platform::SetModuleFolder(folder.Host());
    EXPECT_EQ(DeviceLineOfAboutBox(), "1 DeviceID не определен\nСистемная библиотека не найдена");
    WriteHostFile(folder.Host("kssystem.so"), "junk");
    EXPECT_EQ(DeviceLineOfAboutBox(),
              "2 DeviceID не определен\nОшибка при загрузке системной библиотеки");

    platform::SetModuleFolder({});
    device.emplace().version = 5;
    device->Install();
    EXPECT_EQ(DeviceLineOfAboutBox(),
              "3 DeviceID не определен\nНедопустимая версия системной библиотеки");

    // The adapter of another terminal, whose identifier is of a kind that has no text form.
    device.emplace().Install();
    const_cast<SystemLibraryTable*>(device->Table())->GetDeviceId = [](uint8_t* id, int32_t) {
        const uint8_t unknownKind[] = {0x30, 1, 0, 8, 1, 2, 3, 4};
        std::ranges::copy(unknownKind, id);
        return static_cast<int32_t>(std::size(unknownKind));
    };
    EXPECT_EQ(DeviceLineOfAboutBox(), "0 DeviceID: ");
}

TEST_F(Application, ControlEdgesDoubleOnAScreenOfTwiceTheSize) {
    Launch();
    const QRect standard = Control(Menu::kExitId).geometry();
    Quit();

    device.emplace().metrics = {
        .width = 480, .height = 640, .autoFont1 = 1, .autoFont2 = 1, .autoRowHeight = 1};
    device->Install();
    Launch();
    Screenshot("main_menu_480");
    EXPECT_EQ(View().size(), QSize(480, 640));
    EXPECT_EQ(Control(Menu::kExitId).geometry(),
              QRect(standard.topLeft() * 2, standard.size() * 2));
    EXPECT_EQ(GetDisplayMetrics().secondFontSize, 32);
    EXPECT_EQ(GetDisplayMetrics().rowHeight, 36);
    Click(Menu::kAboutId);
    Screenshot("about_480");
}

TEST_F(Application, PasswordGuardsLoadingAConfiguration) {
    settings.common.cfgLoadPassword = u" Ключ"_s;
    Launch();

    Click(Menu::kLoadId);
    Type("ключ");
    Screenshot("password");
    EXPECT_EQ(Control(CPasswordDialog::kEntryId).property("displayText"), "****");
    EXPECT_TRUE(platform::IsSoftKeyboardVisible());
    Click(CPasswordDialog::kShowId);
    EXPECT_EQ(Control(CPasswordDialog::kEntryId).property("displayText"), "ключ");
    Click(IDOK);
    EXPECT_EQ(Answer(), "Неверный пароль!");
    EXPECT_FALSE(platform::IsSoftKeyboardVisible());

    Click(Menu::kLoadId);
    Type(" Ключ");
    Press(Qt::Key_Escape);
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(Focused(), Menu::kLoadId);

    Press(Qt::Key_Return);
    Type(" Ключ");
    Press(Qt::Key_Return);
    EXPECT_EQ(ScreenId(), SCREEN_EXCHANGE);
}

TEST_F(Application, EnterConfirmsThePasswordWhereverTheFocusIs) {
    settings.common.settingsPassword = u"7"_s;
    Launch();
    for (const int focus : {CPasswordDialog::kEntryId, CPasswordDialog::kShowId, IDOK, IDCANCEL}) {
        Click(Menu::kSettingsId);
        Type("7");
        for (int tabs = 0; tabs < 4 && Focused() != focus; ++tabs)
            Press(Qt::Key_Tab);
        ASSERT_EQ(Focused(), focus);
        Press(Qt::Key_Return);
        ASSERT_EQ(ScreenId(), SCREEN_SETTINGS) << focus;
        Click(IDOK);
    }
}

TEST_F(Application, UnreadableSettingsAreReportedAndNeverOverwritten) {
    const std::string original = "[Common]\r\nHideKeyboard = 1\r\n";
    settings = {}; // So that Launch leaves the file alone.
    folder.Write(kSettingsFile, original);
    platform::SetFileFault([](platform::FileOperation, const std::string& path) {
        return path.ends_with("KS.ini") ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    });
    Launch();
    Screenshot("settings_error");
    platform::SetFileFault(nullptr);
    EXPECT_EQ(Answer(), "Нет доступа к файлу настроек. Настройки не будут сохранены");
    EXPECT_FALSE(View().SaveSettings());
    Click(Menu::kExitId);
    EXPECT_EQ(folder.Read(kSettingsFile), original);
}

TEST_F(Application, EndsFromUnderBoxesAndTakesThemAsRefused) {
    Launch();
    std::vector<int> answers;
    Run([&] {
        answers.push_back(AskYesNo("Первый", "Удалить?"));
        answers.push_back(AskYesNo("Второй", "Удалить?"));
    });
    Run([] { platform::RequestPower(platform::PowerRequest::Reboot); });
    EXPECT_EQ(Ending(), CTerminalApp::Ending::Restart);
    EXPECT_THAT(answers, testing::ElementsAre(ANSWER_NO, ANSWER_NO));
    EXPECT_TRUE(folder.Exists(kSettingsFile));
}

TEST_F(Application, RequestedExitTakesThePlaceOfTheNextShowing) {
    Launch();
    Click(Menu::kAboutId);
    View().GetScreen<Menu>().RequestExit();
    Click(About::kCloseId);
    EXPECT_EQ(Ending(), CTerminalApp::Ending::Exit);
}

} // namespace
} // namespace ks::test
