// The screens of the exchange link, mail and the printer, and the choice of a device for them.

#include "comm/devices/printer_output.h"
#include "shell/screens/communication/account_dialog.h"
#include "shell/screens/communication/device_choice_dialog.h"
#include "shell/screens/communication/exchange_id_dialog.h"
#include "shell/screens/communication/exchange_settings_dialog.h"
#include "shell/screens/communication/mail_settings_dialog.h"
#include "shell/screens/communication/passkey_dialog.h"
#include "shell/screens/communication/server_settings_dialog.h"
#include "shell/screens/printer/printer_properties_dialog.h"
#include "shell/screens/printer/printer_settings_dialog.h"
#include "shell/screens/printer/test_page.h"
#include "tests/shell/screens/settings_fixture.h"

#include <QApplication>
#include <QCursor>

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using Exchange = CExchangeSettingsDialog;
using Server = CServerSettingsDialog;
using Choice = CDeviceChoiceDialog;
using Printer = CPrinterSettingsDialog;

constexpr std::string_view kLabel =
    "! 0 200 200 240 1\r\nJOURNAL\r\nCONTRAST 0\r\nTONE 0\r\nSPEED 5\r\nPAGE-WIDTH 380\r\n"
    "BAR-SENSE\r\nT 4 0 59 27 Printer test\r\nBT 6 0 0\r\nB 128 2 0 90 58 77 1234567890\r\n"
    "BT OFF\r\nPRINT\r\n";
static_assert(kLabel.size() == 166);

class CommunicationScreens : public SettingsFixture {
protected:
    void ConfirmServer(const QString& host, int port) {
        Fill(Server::kHostId, host);
        Fill(Server::kPortId, QString::number(port));
        Follow({"ОК"});
    }

    void InstallBluetooth() {
        device.emplace().nearbyDevices = {{u"Офис", u"0011223344AA"}, {u"", u"0011223344BB"}};
        device->Install();
    }
};

TEST_F(CommunicationScreens, HostIsSavedAndShownAfterARestart) {
    Open({"Обмен"});
    EXPECT_EQ(Text(Exchange::kHostLineId), "Хост не определен");
    Follow({"..."});
    EXPECT_EQ(Dialog()->GetCaption(), "Настройки TCPIP");
    ConfirmServer("pc", 25);
    Follow({"ОК", "ОК"});
    EXPECT_THAT(SavedText(), HasSubstr("TCPHost = pc\r\nTCPPort = 25\r"));
    Quit();
    Open({"Обмен"});
    EXPECT_EQ(Text(Exchange::kHostLineId), "Хост: pc:0025");
}

TEST_F(CommunicationScreens, InterfaceIsInForceAsSoonAsItIsChosen) {
    const Peer second = Peer::SerialLine(folder.Host("devices/COM2"));
    const Peer first = Peer::SerialLine(folder.Host("devices/COM1"));
    settings.communication.portName = "com2";
    Open({"Обмен"});
    EXPECT_THAT(Items(Exchange::kInterfaceId), ElementsAre("NONE", "COM1:", "COM2:", "TCPIP:"));
    EXPECT_EQ(Text(Exchange::kInterfaceId), "COM2:");
    EXPECT_EQ(Live().communication.portName, "com2") << "Filling the list is no choice";
    EXPECT_FALSE(Control(Exchange::kHostLineId).isVisible());
    EXPECT_FALSE(Control(Exchange::kChooseHostId).isEnabled());

    Choose(Exchange::kInterfaceId, 3);
    EXPECT_EQ(Live().communication.portName, "TCPIP:");
    EXPECT_TRUE(Control(Exchange::kHostLineId).isVisible());
    EXPECT_TRUE(Control(Exchange::kChooseHostId).isEnabled());
}

TEST_F(CommunicationScreens, SharedScreensServeEachOpenerItsOwnValues) {
    settings.mail.connection = "Gone";
    Open({"Обмен", "Учетная запись"});
    Fill(CAccountDialog::kLoginId, " share ");
    Fill(CAccountDialog::kPasswordId, " one ");
    Follow({"Показать пароль", "ОК", "Электронная почта"});
    EXPECT_THAT(Items(CMailSettingsDialog::kConnectionId), ElementsAre("Gone", "default"));
    Fill(CMailSettingsDialog::kNameId, "Склад");
    Choose(CMailSettingsDialog::kConnectionId, 1);
    Follow({"Авторизация"});
    Fill(CAccountDialog::kPasswordId, "two");
    EXPECT_EQ(Shown(CAccountDialog::kPasswordId), "***");
    Follow({"ОК", "SMTP сервер"});
    ConfirmServer("out", 587);
    Follow({"POP3 сервер"});
    ConfirmServer("in", 995);
    Follow({"POP3 сервер"});
    Fill(Server::kHostId, "dropped");
    Follow({"Отмена"});

    EXPECT_EQ(Live().communication.rsUserName, "share");
    EXPECT_EQ(Live().communication.rsUserPass, "one");
    EXPECT_THAT(Live().mail,
                testing::FieldsAre("Склад", "", "default", "out", 587, "in", 995, "", "two", 0));
}

TEST_F(CommunicationScreens, ExchangeIdFallsBackToTheDevices) {
    Open({"Обмен", "ID для обмена"});
    const QString deviceId = Text(CExchangeIdDialog::kIdentifierId);
    ASSERT_NE(deviceId, "");
    Fill(CExchangeIdDialog::kIdentifierId, "");
    Follow({"ОК", "ID для обмена"});
    EXPECT_EQ(Live().communication.exchangeId, "");
    EXPECT_EQ(Text(CExchangeIdDialog::kIdentifierId), deviceId);
    Fill(CExchangeIdDialog::kIdentifierId, "other");
    Follow({"По умолчанию", "ОК"});
    EXPECT_EQ(Live().communication.exchangeId, deviceId);
}

TEST_F(CommunicationScreens, BluetoothHostIsSavedAtOnceWithItsPasskey) {
    InstallBluetooth();
    settings.communication.portName = "BTP:";
    settings.communication.btKey = "0000";
    Open({"Обмен", "...", "Обновить", "ОК"});
    EXPECT_EQ(Answer(), "Не выбрано ни одно устройство");
    EXPECT_THAT(Items(Choice::kListId), ElementsAre("Офис", "0011223344BB"));

    Choose(Choice::kListId, 1);
    Press(Qt::Key_Return);
    Screenshot("settings-passkey");
    EXPECT_EQ(Text(CPasskeyDialog::kEntryId), "0000");
    Type("1234");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Text(Exchange::kHostLineId), "Хост: 0011223344BB");
    EXPECT_EQ(Saved().communication.btAddr, "0011223344BB");
    EXPECT_EQ(Saved().communication.btKey, "0000");

    Follow({"...", "Обновить"});
    Choose(Choice::kListId, 0);
    Follow({"ОК"});
    Type(QString(40, u'7'));
    Press(Qt::Key_Return);
    EXPECT_EQ(Text(Exchange::kHostLineId), "Хост: Офис");
    EXPECT_EQ(Saved().communication.btKey, QString(32, u'7'));
}

TEST_F(CommunicationScreens, RadioIsOnOnlyWhileTheScreenSearches) {
    InstallBluetooth();
    device->radioSwitchesOn = false;
    settings.communication.portName = "BTP:";
    Open({"Обмен", "...", "Обновить"});
    EXPECT_EQ(Answer(), "Невозможно включить Bluetooth стэк");
    EXPECT_THAT(Items(Choice::kListId), testing::IsEmpty());
    EXPECT_EQ(Focused(), Choice::kSearchId);

    device->radioSwitchesOn = true;
    Follow({"Отмена", "...", "Обновить", "Обновить"});
    EXPECT_EQ(device->radioOnCount, 2) << "Once a showing";
    Choose(Choice::kListId, 0);
    Follow({"ОК", "Отмена"});
    EXPECT_EQ(ScreenId(), SCREEN_EXCHANGE_SETTINGS);
    EXPECT_EQ(device->radioOffCount, 2);
    Follow({"...", "Отмена"});
    EXPECT_EQ(device->radioOffCount, 2) << "Nothing was searched";
}

TEST_F(CommunicationScreens, NetworkPrinterIsChosenAndGetsTheTestLabel) {
    Listener listener;
    Open({"Принтер", "Найти", "Обновить"});
    EXPECT_THAT(Items(Choice::kListId), ElementsAre("TCP Printer"));
    Choose(Choice::kListId, 0);
    Follow({"ОК"});
    ASSERT_EQ(ScreenId(), SCREEN_SERVER_SETTINGS);
    EXPECT_EQ(Text(Server::kHostId), "");
    EXPECT_EQ(Text(Server::kPortId), "9100");
    ConfirmServer("127.0.0.1", listener.Port());
    EXPECT_EQ(Text(Printer::kPrinterLineId), "TCP Printer");
    Follow({"Тест"});
    EXPECT_EQ(listener.Accept().Receive(1000), kLabel);

    Live().printer.addr = "TCP:127.0.0.1:" + QString::number(ClosedPort());
    Follow({"Тест"});
    ASSERT_TRUE(OpenBox());
    EXPECT_EQ(OpenBox()->icon, MessageIcon::Error);
    Answer();
    EXPECT_EQ(Focused(), FindButton("Тест"));

    Follow({"Сброс", "ОК"});
    EXPECT_EQ(Saved().printer, PrinterSettings());
}

TEST_F(CommunicationScreens, LongPrinterAddressSurvivesAnotherChoice) {
    const QString host(100, u'h');
    settings.printer.addr = "TCP:" + host + ":9200";
    Open({"Принтер"});
    for (const char* leave : {"ОК", "Отмена"}) {
        Follow({"Найти", "Обновить"});
        Choose(Choice::kListId, 0);
        Follow({"ОК"});
        EXPECT_EQ(Text(Server::kHostId), host);
        EXPECT_EQ(Text(Server::kPortId), "9200");
        Follow({leave});
        EXPECT_EQ(Live().printer.addr, settings.printer.addr) << leave;
    }
    EXPECT_EQ(ScreenId(), SCREEN_SETTINGS) << "Отмена";
    EXPECT_EQ(Saved().printer.addr, settings.printer.addr);
}

TEST_F(CommunicationScreens, BuiltInPrinterPrintsThroughTheAdapter) {
    InstallBluetooth();
    Open({"Принтер", "Найти", "Обновить"});
    EXPECT_THAT(Items(Choice::kListId),
                ElementsAre("<#$HardPrinter$#>", "TCP Printer", "Офис", "0011223344BB"));
    Choose(Choice::kListId, 0);
    Screenshot("settings-devices");
    device->calls.clear();
    Follow({"ОК", "Тест"});
    EXPECT_THAT(
        device->calls.join(u'|').toStdString(),
        testing::AllOf(StartsWith("PrinterOpen|PrinterSetParameter 100|PrinterPrintText Съешь"),
                       HasSubstr("XYZ 0|PrinterPrintBarcode 1 70 1234567890123 1 1|"
                                 "PrinterPrintText 1 2 3 4 5 6 7 8 9 0 1|PrinterClose")));

    device->printerWorks = false;
    Follow({"Тест"});
    EXPECT_EQ(Answer(), "Связь с принтером не установлена");
}

TEST_F(CommunicationScreens, PrinterThatTheTerminalCannotReachIsNotTried) {
    device.emplace().linkKinds = {};
    device->Install();
    settings.printer.name = "Офис";
    settings.printer.addr = "0011223344AA";
    Open({"Принтер", "Тест"});
    EXPECT_EQ(Answer(), "Невозможно инициализировать принтер");
    EXPECT_FALSE(OpenBox());
    EXPECT_LT(clock.Slept(), 4s) << "No label went out that could be printing";
    EXPECT_EQ(Focused(), FindButton("Тест"));

    settings.printer.addr = "TCP:127.0.0.1:" + QString::number(ClosedPort());
    Quit();
    Open({"Принтер", "Тест"});
    EXPECT_EQ(Answer(), "Не удалось под-ся к серверу") << "A network printer needs no radio";
}

TEST_F(CommunicationScreens, PrinterPropertiesKnowTwoWaysToWait) {
    settings.printer.waitType = 2;
    Open({"Принтер", "Настройки...", "Запрос повт. печати"});
    Fill(CPrinterPropertiesDialog::kTimeoutId, "750");
    Follow({"ОК"});
    EXPECT_THAT(Live().printer, testing::FieldsAre("", "", "", 1, 750U, 0));
    Follow({"Настройки...", "Статус по CPCL", "ОК"});
    EXPECT_EQ(Live().printer.waitType, 0);
}

/// Opens, takes a few bytes at a time, and prints no text.
class SlowPrinter : public CPrinterOutput {
public:
    SlowPrinter(PrinterKind kind, size_t bytesPerWrite)
        : m_kind(kind), m_bytesPerWrite(bytesPerWrite) {}

    PrinterKind GetKind() const override { return m_kind; }
    bool IsOpen() const override { return true; }
    Result Open() override { return RESULT_OK; }
    void Close() override {}
    size_t Write(std::string_view bytes) override {
        const QCursor* cursor = QApplication::overrideCursor();
        waitCursorShown = cursor && cursor->shape() == Qt::WaitCursor;
        received += bytes.substr(0, m_bytesPerWrite);
        return std::min(bytes.size(), m_bytesPerWrite);
    }
    Result WaitReady(Milliseconds) override { return RESULT_OK; }
    Result SetParameter(int) override { return RESULT_PRINT_FAILED; }
    Result PrintText(const QString&, int) override { return RESULT_PRINT_FAILED; }
    Result PrintBarcode(int, uint8_t, const QString&, int, int) override { return RESULT_OK; }

    std::string received;
    bool waitCursorShown = false;

private:
    PrinterKind m_kind;
    size_t m_bytesPerWrite;
};

TEST(TestPage, WaitsForASlowPrinterAndReportsOneThatFails) {
    NeedApplication();
    const TestClock clock;
    SlowPrinter slow(PrinterKind::Port, 10);
    EXPECT_EQ(PrintTestPage(slow), std::nullopt);
    EXPECT_EQ(slow.received, kLabel);
    EXPECT_TRUE(slow.waitCursorShown);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(clock.Slept(), Milliseconds(4000)) << "The time to print";

    SlowPrinter stuck(PrinterKind::Port, 0);
    EXPECT_EQ(PrintTestPage(stuck),
              "Отказано в передаче данных в принтер. Повторите попытку позже.");
    EXPECT_EQ(clock.Slept(), Milliseconds(8000)) << "The start of a label may be printing";
    SlowPrinter jammed(PrinterKind::BuiltIn, 0);
    EXPECT_EQ(PrintTestPage(jammed), "Ошибка при печати") << "The text of the failing call";
    EXPECT_EQ(clock.Slept(), Milliseconds(8000));
}

} // namespace
} // namespace ks::test
