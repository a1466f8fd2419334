// Every settings screen, reached and left by touch and by keys alone.

#include "tests/shell/screens/settings_fixture.h"

#include <QLabel>

namespace ks::test {
namespace {

struct Step {
    const char* button;
    int screen;
    /// The name of the screenshot, at the first visit of a screen.
    const char* picture = nullptr;
};

constexpr Step kTour[] = {
    {"Настройки...", SCREEN_SETTINGS, "menu"},
    {"Обмен", SCREEN_EXCHANGE_SETTINGS, "exchange"},
    {"Электронная почта", SCREEN_MAIL_SETTINGS, "mail"},
    {"Авторизация", SCREEN_ACCOUNT, "account"},
    {"ОК", SCREEN_MAIL_SETTINGS},
    {"SMTP сервер", SCREEN_SERVER_SETTINGS, "server"},
    {"Отмена", SCREEN_MAIL_SETTINGS},
    {"ОК", SCREEN_EXCHANGE_SETTINGS},
    {"Учетная запись", SCREEN_ACCOUNT},
    {"ОК", SCREEN_EXCHANGE_SETTINGS},
    {"ID для обмена", SCREEN_EXCHANGE_ID, "exchange-id"},
    {"ОК", SCREEN_EXCHANGE_SETTINGS},
    {"...", SCREEN_SERVER_SETTINGS},
    {"ОК", SCREEN_EXCHANGE_SETTINGS},
    {"ОК", SCREEN_SETTINGS},
    {"БД", SCREEN_STORAGE_SETTINGS, "storage"},
    {"ОК", SCREEN_SETTINGS},
    {"Шаблоны ШК", SCREEN_TEMPLATES, "templates"},
    {"Добавить", SCREEN_TEMPLATE_EDIT, "new-template"},
    {"<", SCREEN_TEMPLATE_ELEMENT, "element"},
    {"Отмена", SCREEN_TEMPLATE_EDIT},
    {"Отмена", SCREEN_TEMPLATES},
    {"ОК", SCREEN_SETTINGS},
    {"Принтер", SCREEN_PRINTER_SETTINGS, "printer"},
    {"Найти", SCREEN_DEVICE_CHOICE, "no-devices"},
    {"Отмена", SCREEN_PRINTER_SETTINGS},
    {"Настройки...", SCREEN_PRINTER_PROPERTIES, "printer-properties"},
    {"ОК", SCREEN_PRINTER_SETTINGS},
    {"ОК", SCREEN_SETTINGS},
    {">", SCREEN_SETTINGS, "menu-2"},
    {"Доступ", SCREEN_ACCESS_SETTINGS, "access"},
    {"ОК", SCREEN_SETTINGS},
    {"Монитор серверов", SCREEN_SERVER_LIST, "servers"},
    {"Добавить", SCREEN_POLL_SETTINGS, "poll"},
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

    void Tour(const std::function<void(const QString&)>& press, const std::string& prefix) {
        const CSettings before = Live();
        for (const Step& step : kTour) {
            press(step.button);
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
    Tour([this](const QString& label) { Follow({label}); }, "settings-");
}

TEST_F(SettingsRoutes, ByKeysAloneWithLongValues) {
    LaunchFilled(QString("-long.value").repeated(6));
    Tour([this](const QString& label) { PressByKeys(label); }, "long-");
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
