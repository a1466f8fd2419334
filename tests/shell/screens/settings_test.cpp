// The settings menu and the screens of the database, the passwords, the polled servers and updates.

#include "platform/files.h"
#include "platform/registry.h"
#include "shell/screens/polling/poll_settings_dialog.h"
#include "shell/screens/polling/server_list_dialog.h"
#include "shell/screens/settings/access_settings_dialog.h"
#include "shell/screens/settings/auto_update_dialog.h"
#include "shell/screens/settings/settings_menu_dialog.h"
#include "shell/screens/settings/storage_settings_dialog.h"
#include "tests/shell/screens/settings_fixture.h"

#include <unistd.h>

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Menu = CSettingsMenuDialog;
using Storage = CStorageSettingsDialog;
using SettingsScreens = SettingsFixture;

TEST_F(SettingsScreens, MenuPagesGoRound) {
    Open();
    EXPECT_EQ(Text(Menu::kPageId), "1/2");
    for (const char* turn : {">", "<"}) {
        Follow({turn});
        EXPECT_EQ(Text(Menu::kPageId), "2/2");
        EXPECT_THAT((QStringList{Text(Menu::kItem1Id), Text(Menu::kItem2Id), Text(Menu::kItem3Id)}),
                    ElementsAre("Доступ", "Монитор серверов", "Авт. обнов. конф."));
        EXPECT_FALSE(Control(Menu::kItem4Id).isVisible());
        Follow({turn});
        EXPECT_EQ(Text(Menu::kPageId), "1/2");
        EXPECT_EQ(FindButton("Принтер"), Menu::kItem4Id);
    }
}

TEST_F(SettingsScreens, MenuStoresOnlyOnOkAndOffersARebootForANewMode) {
    device.emplace().Install();
    settings.common.explorerMode = 1;
    Open({"Вести лог", "БД", "ОК", "Не показать клавиатуру", "ОК"});
    EXPECT_EQ(ScreenId(), SCREEN_SETTINGS) << "The stored mode is not among the choices";
    EXPECT_EQ(Live().common.hideKeyboard, 0);

    Choose(Menu::kModeId, 1);
    Follow({"ОК"});
    EXPECT_EQ(Answer("Нет"), "Изменился режим запуска KS. Перезагрузить терминал?");
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(Saved().common.explorerMode, 2);
    EXPECT_EQ(Saved().common.hideKeyboard, 1);
    EXPECT_EQ(Saved().common.logUserFunctions, 0U);
    EXPECT_THAT(device->calls, testing::Not(testing::Contains("Reboot")));

    Follow({"Настройки..."});
    Choose(Menu::kModeId, 0);
    Follow({"ОК"});
    Answer("Да");
    EXPECT_THAT(device->calls, testing::Contains("Reboot"));
    EXPECT_EQ(ScreenId(), SCREEN_SETTINGS);
}

TEST_F(SettingsScreens, MenuKeepsAModeThatCouldNotBeApplied) {
    constexpr QStringView kBootList = u"HKLM\\init";
    Launch();
    for (const QString& name : platform::registry::ValueNames(kBootList))
        ASSERT_TRUE(platform::registry::DeleteValue(kBootList, name));
    // Without an entry to follow, the program has no place in the boot list.
    ASSERT_TRUE(platform::registry::WriteText(kBootList, u"Other", u"device.exe"));
    Follow({"Настройки..."});
    Choose(Menu::kModeId, 1);
    Follow({"ОК"});
    EXPECT_EQ(Answer(), "Ошибка изменения режима запуска");
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    EXPECT_EQ(Saved().common.explorerMode, 2);
}

TEST_F(SettingsScreens, MenuReportsAFailedSaveAndStillLeaves) {
    Open();
    std::filesystem::remove(folder.Host("files/KS/KS.ini"));
    WriteHostFile(folder.Host("files/KS/KS.ini/in-the-way"), "");
    Follow({"ОК"});
    EXPECT_EQ(Answer(), "Настройки не сохранены. Нет места или доступа к файлу");
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
}

TEST_F(SettingsScreens, StorageKeepsAnUnlistedThresholdUntilAnotherIsChosen) {
    settings.database.autoFlush = 50;
    Open({"БД", "Зациклить справочники"});
    EXPECT_EQ(Live().database.cycleTable, 1);
    EXPECT_EQ(Text(Storage::kAutoSaveId), "Редко");
    Follow({"ОК"});
    EXPECT_EQ(Live().database.autoFlush, 50U);
    for (const auto& [row, stored] : {std::pair{0, 0U}, {1, 100U}, {2, 10U}}) {
        Follow({"БД"});
        Choose(Storage::kAutoSaveId, row);
        Follow({"ОК"});
        EXPECT_EQ(Live().database.autoFlush, stored);
    }
    Follow({"ОК"});
    EXPECT_THAT(SavedText(), HasSubstr("AutoFlush = 10\r"));
}

TEST_F(SettingsScreens, ClearingDeletesTheDatabaseThatTheFileNames) {
    settings.database.path = "\\Saved";
    folder.Write(u"\\Saved\\keep", "");
    ASSERT_EQ(RunTool({"sqlite3", folder.Host("files/Saved/data.ksdb"),
                       "CREATE TABLE goods(code); INSERT INTO goods VALUES ('4600001');"})
                  .status,
              0);
    folder.Write(u"\\Typed\\data.ksdb", "records");
    Open({"БД"});
    Fill(Storage::kPathId, "\\Typed");
    Follow({"ОК", "БД", "Очистить"});
    EXPECT_EQ(Answer("Нет"), "Очистить все справочники. Продолжить?");
    EXPECT_TRUE(folder.Exists(u"\\Saved\\data.ksdb"));

    const auto clear = [this] {
        Follow({"Очистить"});
        Answer("Да");
        return Answer();
    };
    if (geteuid() != 0) {
        using std::filesystem::perms;
        permissions(folder.Host("files/Saved"), perms::owner_read | perms::owner_exec);
        EXPECT_EQ(clear(), "Отказано в доступе.");
        permissions(folder.Host("files/Saved"), perms::owner_all);
    }
    constexpr SystemError kNoSuchError = 77777;
    for (const auto& [error, text] :
         {std::pair{ERROR_IO_DEVICE, "Невозможно удалить базу данных.\nОшибка ввода-вывода."},
          {kNoSuchError, "Невозможно удалить базу данных."}}) {
        platform::SetFileFault([error](platform::FileOperation operation, const std::string&) {
            return operation == platform::FileOperation::Remove ? error : ERROR_SUCCESS;
        });
        EXPECT_EQ(clear(), text);
    }
    platform::SetFileFault({});
    EXPECT_EQ(clear(), "Очистка справочников завершена");
    EXPECT_FALSE(folder.Exists(u"\\Saved\\data.ksdb"));
    EXPECT_TRUE(folder.Exists(u"\\Typed\\data.ksdb"));
    EXPECT_EQ(clear(), "Очистка справочников завершена") << "Also when there is no file";
    std::filesystem::remove_all(folder.Host("files/Saved"));
    EXPECT_EQ(clear(), "Невозможно удалить базу данных.\nПуть не найден.");
    EXPECT_EQ(Focused(), Storage::kClearId);
}

TEST_F(SettingsScreens, PasswordIsMaskedKeptExactlyAndGuardsTheSettingsAfterARestart) {
    using Access = CAccessSettingsDialog;
    Open({">", "Доступ"});
    Fill(Access::kConfigId, "dropped");
    Follow({"Показать пароли"});
    EXPECT_EQ(Shown(Access::kConfigId), "dropped");
    Follow({"Отмена", "Доступ"});
    Fill(Access::kSettingsId, " sesame ");
    EXPECT_EQ(Shown(Access::kSettingsId), "********");
    Follow({"ОК", "ОК"});
    EXPECT_EQ(Saved().common.cfgLoadPassword, "");
    EXPECT_THAT(SavedText(), testing::Not(HasSubstr("sesame")));

    Quit();
    Open({"Отмена"});
    EXPECT_EQ(OpenBox(), std::nullopt);
    EXPECT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    Follow({"Настройки..."});
    Screenshot("settings-password");
    Type("sesame");
    Press(Qt::Key_Return);
    EXPECT_EQ(Answer(), "Неверный пароль!");
    Follow({"Настройки..."});
    Type(" sesame ");
    Press(Qt::Key_Return);
    EXPECT_EQ(ScreenId(), SCREEN_SETTINGS);
}

TEST_F(SettingsScreens, AutoUpdateTrimsItsPath) {
    Open({">", "Авт. обнов. конф.", "Включено", "Разрешить отмену"});
    Fill(CAutoUpdateDialog::kFileId, " \\In\\Config ");
    Press(Qt::Key_Return);
    EXPECT_THAT(Live().autoUpdate, testing::FieldsAre("\\In\\Config", 1, 60U, 0));
}

TEST_F(SettingsScreens, PolledServersAreAddedEditedAndDeleted) {
    using List = CServerListDialog;
    using Poll = CPollSettingsDialog;
    settings.pingServers = {{.server = "first", .ttl = 20}};
    Open({">", "Монитор серверов", "Удалить", "Редактировать"});
    ASSERT_THAT(Items(List::kListId), ElementsAre("first")) << "Nothing was selected";

    Choose(List::kListId, 0);
    Follow({"Редактировать"});
    Fill(Poll::kDataSizeId, "70000");
    Follow({"ОК", "Добавить"});
    Fill(Poll::kServerId, "second");
    Fill(Poll::kTimeoutId, "soon");
    Follow({"ОК"});
    EXPECT_THAT(Live().pingServers,
                ElementsAre(PingServerSettings{.server = "first", .ttl = 20, .dataSize = 4464},
                            PingServerSettings{.server = "second", .timeout = 0}));

    Choose(List::kListId, 1);
    Follow({"Удалить", "Удалить", "Редактировать"});
    EXPECT_THAT(Items(List::kListId), ElementsAre("first")) << "The selection went with its row";
    Follow({"ОК", "ОК"});
    EXPECT_THAT(SavedText(), HasSubstr("00:DataSize = 4464"));
}

} // namespace
} // namespace ks::test
