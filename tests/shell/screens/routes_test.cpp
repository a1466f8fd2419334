// Every settings screen, reached and left by touch and by keys alone.

#include "shell/screens/polling/server_list_dialog.h"
#include "shell/screens/templates/barcode_templates_dialog.h"
#include "shell/screens/templates/template_edit_dialog.h"
#include "tests/shell/screens/settings_fixture.h"

#include <QLabel>

namespace ks::test {
namespace {

struct Step {
    const char* button;
    int screen;
    /// The name of the screenshot, at the first visit of a screen.
    const char* picture = nullptr;
    /// A list whose row is tapped before the button. By keys the way to the button passes through
    /// the list and leaves its last row selected.
    int list = 0;
    int row = 0;
};

constexpr Step kTour[] = {
    {"Настройки...", SCREEN_SETTINGS, "menu"},
    {"Обмен", SCREEN_EXCHANGE_SETTINGS, "exchange"},
    {"Электронная почта", SCREEN_MAIL_SETTINGS, "mail"},
    {"Авторизация", SCREEN_ACCOUNT, "account"},
    {"ОК", SCREEN_MAIL_SETTINGS},
    {"SMTP сервер", SCREEN_SERVER_SETTINGS, "server"},
    {"Отмена", SCREEN_MAIL_SETTINGS},
    {"POP3 сервер", SCREEN_SERVER_SETTINGS},
    {"ОК", SCREEN_MAIL_SETTINGS},
    {"ОК", SCREEN_EXCHANGE_SETTINGS},
    {"Учетная запись", SCREEN_ACCOUNT},
    {"ОК", SCREEN_EXCHANGE_SETTINGS},
    {"ID для обмена", SCREEN_EXCHANGE_ID, "exchange-id"},
    {"ОК", SCREEN_EXCHANGE_SETTINGS},
    {"...", SCREEN_DEVICE_CHOICE},
    {"Обновить", SCREEN_DEVICE_CHOICE, "bluetooth"},
    {"Отмена", SCREEN_EXCHANGE_SETTINGS},
    {"ОК", SCREEN_SETTINGS},
    {"БД", SCREEN_STORAGE_SETTINGS, "storage"},
    {"ОК", SCREEN_SETTINGS},
    {"Шаблоны ШК", SCREEN_TEMPLATES, "templates"},
    {"Редактировать", SCREEN_TEMPLATE_EDIT, "edit-template", CBarcodeTemplatesDialog::kListId},
    {"E", SCREEN_TEMPLATE_ELEMENT, "amount-element", CTemplateEditDialog::kElementsId, 2},
    {"ОК", SCREEN_TEMPLATE_EDIT},
    {"ОК", SCREEN_TEMPLATES},
    {"Добавить", SCREEN_TEMPLATE_EDIT, "new-template"},
    {"<", SCREEN_TEMPLATE_ELEMENT, "element"},
    {"Отмена", SCREEN_TEMPLATE_EDIT},
    {"Отмена", SCREEN_TEMPLATES},
    {"ОК", SCREEN_SETTINGS},
    {"Принтер", SCREEN_PRINTER_SETTINGS, "printer"},
    {"Найти", SCREEN_DEVICE_CHOICE},
    {"Обновить", SCREEN_DEVICE_CHOICE, "printers"},
    {"Отмена", SCREEN_PRINTER_SETTINGS},
    {"Настройки...", SCREEN_PRINTER_PROPERTIES, "printer-properties"},
    {"ОК", SCREEN_PRINTER_SETTINGS},
    {"ОК", SCREEN_SETTINGS},
    {">", SCREEN_SETTINGS, "menu-2"},
    {"Доступ", SCREEN_ACCESS_SETTINGS, "access"},
    {"ОК", SCREEN_SETTINGS},
    {"Монитор серверов", SCREEN_SERVER_LIST, "servers"},
    {"Редактировать", SCREEN_POLL_SETTINGS, "poll", CServerListDialog::kListId, 1},
    {"ОК", SCREEN_SERVER_LIST},
    {"Добавить", SCREEN_POLL_SETTINGS},
    {"Отмена", SCREEN_SERVER_LIST},
    {"ОК", SCREEN_SETTINGS},
    {"Авт. обнов. конф.", SCREEN_AUTO_UPDATE, "auto-update"},
    {"ОК", SCREEN_SETTINGS},
    {"ОК", SCREEN_MAIN_MENU},
};

class SettingsRoutes : public SettingsFixture {
protected:
    /// `padding` lengthens every text.
    void LaunchFilled(const QString& padding) {
        settings.communication.tcpHost = "pc-sklad" + padding;
        settings.communication.exchangeId = "TSD-07" + padding;
        settings.mail.currentName = "Склад 1" + padding;
        settings.mail.currentAddr = "sklad@example.org" + padding;
        settings.mail.connection += padding;
        settings.mail.smtpAddr = "smtp.example.org" + padding;
        settings.mail.login = "sklad" + padding;
        settings.mail.password = "secret" + padding;
        settings.common.cfgLoadPassword = "secret" + padding;
        settings.database.path += padding;
        settings.database.autoFlush = 50;
        settings.printer.name = "Принтер у ворот" + padding;
        settings.pingServers = {{.server = "pc-sklad" + padding}, {.server = "10.0.0.1"}};
        settings.autoUpdate.filePath = "\\\\office\\ks\\Config" + padding;
        settings.barcodeTemplates.items.front().name += padding;
        settings.communication.portName = "BTP:";
        settings.communication.btHost = "Офис" + padding;
        device.emplace().nearbyDevices = {{u"Офис", u"0011223344AA"}, {u"", u"0011223344BB"}};
        device->Install();
        Launch();
    }

    /// The arrows serve wherever the focused control has no use for them itself.
    void PressByKeys(const QString& label) {
        const int id = FindButton(label);
        for (int presses = 0; presses < 30 && Focused() != id; ++presses)
            Press(Control(Focused()).inherits("QComboBox") ? Qt::Key_Right : Qt::Key_Down);
        ASSERT_EQ(Focused(), id) << label.toStdString();
        Press(Qt::Key_Return);
    }

    void ExpectTextsFit() const {
        for (const auto* button : Dialog()->findChildren<QAbstractButton*>()) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 6)
                << button->text().toStdString();
        }
        for (const auto* label : Dialog()->findChildren<QLabel*>())
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << label->text().toStdString();
    }

    void Tour(const std::function<void(const Step&)>& press, const std::string& prefix) {
        const CSettings before = Live();
        for (const Step& step : kTour) {
            press(step);
            ASSERT_EQ(ScreenId(), step.screen) << step.button;
            ExpectTextsFit();
            if (step.picture)
                Screenshot(prefix + step.picture);
        }
        EXPECT_TRUE(Saved() == before) << "Looking and confirming changes nothing";
    }
};

TEST_F(SettingsRoutes, ByTouch) {
    LaunchFilled({});
    Tour(
        [this](const Step& step) {
            if (step.list)
                Choose(step.list, step.row);
            Follow({step.button});
        },
        "settings-");
}

TEST_F(SettingsRoutes, ByKeysAloneWithLongValues) {
    LaunchFilled(QString("-long.value").repeated(6));
    Tour([this](const Step& step) { PressByKeys(step.button); }, "long-");
}

TEST_F(SettingsRoutes, SomeScreensLeaveTheFocusWithTheView) {
    const struct {
        QStringList path;
        bool takesFocusBack;
    } screens[] = {
        {{}, true},
        {{">", "Доступ"}, false},
        {{"ОК", "Монитор серверов"}, false},
        {{"ОК", "<", "Принтер"}, true},
        {{"Настройки..."}, false},
    };
    Open();
    for (const auto& [path, takesFocusBack] : screens) {
        Follow(path);
        const int focused = Focused();
        ASSERT_NE(focused, -1);
        Run([this] { View().setFocus(); });
        EXPECT_EQ(Focused(), takesFocusBack ? focused : -1) << ScreenId();
        Run([this, focused] { Control(focused).setFocus(); });
    }
}

TEST_F(SettingsRoutes, ScreensThatNeedAnOpenerChangeNothingWithoutOne) {
    Open({"Шаблоны ШК", "Добавить", "<", "ОК", "Отмена"});
    const CSettings before = Live();
    for (const int screen : {SCREEN_TEMPLATE_EDIT, SCREEN_TEMPLATE_ELEMENT}) {
        Dialog()->hide();
        Run([this, screen] { EXPECT_TRUE(View().GoToForm(screen)); });
        EXPECT_EQ(ScreenId(), SCREEN_TEMPLATES);
    }
    Dialog()->hide();
    Run([this] { EXPECT_TRUE(View().GoToForm(SCREEN_SERVER_SETTINGS)); });
    EXPECT_EQ(Dialog()->GetCaption(), "Неизвестная настройка");
    Follow({"ОК"});
    EXPECT_EQ(ScreenId(), SCREEN_SETTINGS);
    EXPECT_TRUE(Live() == before);
}

} // namespace
} // namespace ks::test
