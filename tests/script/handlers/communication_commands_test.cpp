// The commands for mail, HTTP, the printer and GPS, run by the whole program.

#include "base/format.h"
#include "comm/devices/printer_output.h"
#include "shell/dialogs/wait_dialogs.h"
#include "shell/runtime_view.h"
#include "tests/support/app/terminal.h"
#include "tests/support/nmea_samples.h"
#include "tests/support/servers.h"
#include "tests/support/test_device.h"

namespace ks::test {
namespace {

using namespace builder;
using namespace testing;

enum { kResult = 1, kFirst, kSecond };

/// A base, so that the device outlives the program.
struct WithDevice {
    TestDevice device;
};

class CommunicationCommands : protected WithDevice, public Terminal {
protected:
    /// Starts a form with one button for each list, numbered from 1.
    void StartWithButtons(const std::vector<Actions>& lists) {
        CConfigBuilder config;
        CFormBuilder& form = config.Form(1);
        for (int id = 1; const Actions& actions : lists)
            form.Button(id++, "Пуск").On("ПриНажатии", actions);
        Start(config);
    }

    /// The text of the error box that the button brings up.
    std::string FailureOf(int button) {
        Click(button);
        return Answer().toStdString();
    }

    QStringList Outputs() const { return {Variable(kResult), Variable(kFirst), Variable(kSecond)}; }

    void UseMailbox(const Pop3Server& server) {
        settings.mail.pop3Addr = u"127.0.0.1"_s;
        settings.mail.pop3Port = server.Port();
        settings.mail.login = kServerUser;
        settings.mail.password = kServerPassword;
    }

    void UsePortPrinter(uint16_t port) {
        settings.printer.name = u"Mobile"_s;
        settings.printer.addr = Format(u"TCP:127.0.0.1:%d", port);
        settings.printer.waitType = 1;
    }

    /// Lets the seconds of a wait dialog pass until it closes.
    bool DialogEnds() {
        return WaitUntil([this] {
            Advance(1s);
            return Dialog() == nullptr;
        });
    }
};

std::string TextOf(Result result) {
    return ResultText(result).toStdString();
}

TEST_F(CommunicationCommands, MailIsSentWithItsFilesOrFailsWithAReason) {
    SmtpServer server;
    settings.mail.currentAddr = u"tsd@x"_s;
    settings.mail.smtpAddr = u"127.0.0.1"_s;
    settings.mail.smtpPort = server.Port();
    WriteHostFile(folder.Host("shares/pc/out/count.txt"), std::string(1'000'000, '1'));
    folder.Write(u"\\Out\\folder\\inner.txt", "");
    StartWithButtons({
        {{"ПочтаОтправить", "b@x", "Тест", "Остатки", R"(\\pc\out\*.txt)", "all.zip"}},
        {{"ПочтаОтправить", "nobody@x"}},
        {{"ПочтаОтправить", "b@x", None(), None(), R"(\Out\*)"}},
        {{"ПочтаОтправить", "b@x", None(), None(), R"(\\pc\absent\*)"}},
    });

    Click(1);
    EXPECT_THAT(FailureOf(2), EndsWith("Ошибка при отправлении почты: 550:Ошибка сервера SMTP"));
    EXPECT_THAT(FailureOf(3), EndsWith(TextOf(RESULT_NO_ATTACHMENTS)));
    EXPECT_THAT(FailureOf(4), EndsWith(TextOf(ERROR_BAD_NETPATH)));
    folder.SetFreeMemory(7000);
    EXPECT_THAT(FailureOf(1), EndsWith(TextOf(RESULT_OUT_OF_MEMORY)));
    EXPECT_THAT(server.Delivered(),
                ElementsAre(FieldsAre("tsd@x b@x", _, "Остатки\r\n", ElementsAre(Key("all.zip")))));
}

TEST_F(CommunicationCommands, ReceivedMailFillsTheOutputsOnlyWhenThereIsAny) {
    Pop3Server server;
    UseMailbox(server);
    server.Add("Subject: task\nContent-Type: text/plain\n\ncount\n");
    server.Add("Subject: page\nContent-Type: text/html\n\n<p>\n");
    StartWithButtons({
        {{"ПочтаПолучить", "Task", "\\KS\\", Var(kFirst), Var(kResult)}},
        {{"ПочтаПолучить", "page", None(), None(), Var(kResult)}},
        {{"ПочтаПолучить", "task", "\\KS\\Config", None(), Var(kResult)}},
    });

    EXPECT_THAT(FailureOf(3), EndsWith(TextOf(ERROR_PATH_NOT_FOUND)));
    Click(1);
    EXPECT_THAT(Outputs(), ElementsAre("1", "count", ""));
    Click(1);
    EXPECT_THAT(Outputs(), ElementsAre("0", "count", ""));
    EXPECT_THAT(FailureOf(2), EndsWith("Ошибка разбора письма. Формат не поддерживается."));
}

TEST_F(CommunicationCommands, AReceivedMessageGivesItsTextEvenWhenItsArchiveStaysPacked) {
    Pop3Server server;
    UseMailbox(server);
    server.Add("Subject: task\nContent-Type: multipart/mixed; boundary=b\n\n"
               "--b\nContent-Type: text/plain\n\ncount\n"
               "--b\nContent-Disposition: attachment; filename=goods.zip\n\nno archive\n--b--\n");
    folder.Write(u"\\In\\old", "");
    StartWithButtons({{{"ПочтаПолучить", "task", "\\In", Var(kFirst), Var(kResult)}}});

    EXPECT_THAT(FailureOf(1), EndsWith("Ошибка распаковки архива"));
    EXPECT_THAT(Outputs(), ElementsAre("1", "count", ""));
    EXPECT_EQ(folder.Read(u"\\In\\goods.zip"), "no archive");
    EXPECT_FALSE(server.Holds(1));
}

TEST_F(CommunicationCommands, MailProgressIsShownAndCanBeAborted) {
    Pop3Server server;
    UseMailbox(server);
    settings.mail.showPopProgress = 1;
    server.Add("Subject: quick\nContent-Type: text/plain\n\ncount\n");
    server.Add("Subject: slow\nContent-Type: text/plain\n\n<hang>\n");
    StartWithButtons({
        {{"ПочтаПолучить", "slow", None(), Var(kFirst), Var(kResult)}},
        {{"ПочтаПолучить", "quick", None(), Var(kFirst), Var(kResult)}},
    });
    const auto serverHeard = [&](const char* command) {
        return WaitUntil([&] { return Value(server.Commands(), Contains(command)); });
    };

    Click(1);
    ASSERT_TRUE(serverHeard("RETR 2"));
    Advance(1s);
    EXPECT_EQ(Text(CAbortDialog::kTextId), "Получение 2/2 письма");
    Screenshot("mail_progress");
    EXPECT_THAT(FailureOf(CAbortDialog::kAbortId), EndsWith("Ожидание прервано пользователем"));
    EXPECT_TRUE(server.Holds(2));

    Click(2);
    ASSERT_TRUE(serverHeard("DELE 1"));
    ASSERT_TRUE(DialogEnds());
    EXPECT_THAT(Outputs(), ElementsAre("1", "count", ""));
}

TEST_F(CommunicationCommands, HttpRequestsReportThroughTheirOutputs) {
    HttpServer server;
    server.Queue("\xC4\xE0");
    server.Queue("", 500);
    const auto request = [](const QString& url, const char* method, const Operand& headers) {
        return Actions{{"HTTPОтправитьЗапрос", url.toStdString(), method, 60000, headers,
                        Var(kFirst), Var(kSecond), Var(kResult)}};
    };
    StartWithButtons({
        request(server.Url(u"/p?m=a@b"), "Get", None()),
        request(server.Url(u"/p?n=1"), "Post", "X-Terminal: 7"),
        request(Format(u"http://127.0.0.1:%d", ClosedPort()), "Get", None()),
    });

    Click(1);
    EXPECT_THAT(Outputs(), ElementsAre("0", "200", "Да"));
    Click(2);
    EXPECT_THAT(Outputs(), ElementsAre("0", "500", ""));
    Click(3);
    EXPECT_THAT(Outputs(), ElementsAre("12029", "500", ""));
    EXPECT_THAT(server.Requests(),
                ElementsAre(FieldsAre("GET", "/p?m=a@b", _, _, ""),
                            FieldsAre("POST", "/p", _, Contains("X-Terminal: 7"), "n=1")));
}

TEST_F(CommunicationCommands, ALabelIsPrintedWithTheVariablesAndReprintedOnRequest) {
    Listener listener;
    UsePortPrinter(listener.Port());
    StartWithButtons({
        {{"ПринтерПодключить", "Установить"}},
        {{"Вычислить", Var(kFirst), "||", "Я", "\""},
         {"ПринтерПечатьСтроки", "only for the built-in printer"},
         {"ПринтерРаспечатать", "\\label"},
         {"Вычислить", Var(kResult), "+", Var(kResult), 1}},
        {{"ПринтерПодключить", "Разорвать"}},
    });
    EXPECT_THAT(FailureOf(2), EndsWith(TextOf(RESULT_PRINTER_NOT_CONNECTED)));

    Click(1);
    Peer first = listener.Accept();
    Click(2);
    EXPECT_THAT(Answer(u"Нет"_s).toStdString(),
                EndsWith(TextOf(ERROR_FILE_NOT_FOUND) + ". Повторить?"));
    EXPECT_EQ(Variable(kResult), "1");

    Click(2);
    folder.Write(u"\\label", "TEXT %vid02%vid77.");
    Answer(u"Да"_s);
    Click(3);
    EXPECT_EQ(first.Receive(100), "");
    EXPECT_EQ(listener.Accept().Receive(100), "TEXT \xDF\".");
    EXPECT_EQ(Variable(kResult), "2");
}

TEST_F(CommunicationCommands, PortPrinterFailuresStopTheListWhenNoReprintIsOffered) {
    std::optional<Listener> listener(std::in_place);
    UsePortPrinter(listener->Port());
    settings.printer.waitType = 0;
    settings.printer.askReprint = 0;
    StartWithButtons({
        {{"ПринтерПодключить", "Установить"}, {"ПринтерРаспечатать", "\\KS\\Config"}},
        {{"ПринтерПодключить", "Разорвать"}, {"ПринтерПодключить", "Установить"}},
    });
    EXPECT_THAT(FailureOf(1), EndsWith(TextOf(RESULT_PRINTER_LINK_LOST)));
    listener.reset();
    EXPECT_THAT(FailureOf(2), EndsWith(TextOf(RESULT_CANNOT_CONNECT)));
}

TEST_F(CommunicationCommands, TheBuiltInPrinterGetsLinesAndBarcodes) {
    device.Install();
    settings.printer.name = kBuiltInPrinterName.toString();
    StartWithButtons({
        {{"ПринтерПодключить", "Установить"}},
        {{"ПринтерРаспечатать", "\\only for port printers"},
         {"ПринтерПечатьСтроки", "Итого", "По центру"},
         {"ПринтерПечатьСтроки", "5", "По правому краю", 40},
         {"ПринтерПечатьШК", "4600001", "CODE39", "По центру", "Максимальная", 300}},
    });
    EXPECT_THAT(FailureOf(2), EndsWith(TextOf(RESULT_PRINTER_NOT_CONNECTED)));
    device.printerWorks = false;
    EXPECT_THAT(FailureOf(1), EndsWith(TextOf(RESULT_PRINTER_NOT_CONNECTED)));

    device.printerWorks = true;
    device.calls.clear();
    for (const int button : {1, 1, 2})
        Click(button);
    EXPECT_THAT(device.calls.filter(u"Printer"),
                ElementsAre("PrinterOpen", "PrinterSetParameter 90", "PrinterPrintText Итого 1",
                            "PrinterSetParameter 40", "PrinterPrintText 5 2",
                            "PrinterPrintBarcode 4 44 4600001 3 1"));

    device.printerWorks = false;
    EXPECT_THAT(FailureOf(2), EndsWith(TextOf(RESULT_PRINT_FAILED)));
    Quit();
    EXPECT_THAT(device.calls, Contains("PrinterClose").Times(1));
}

TEST_F(CommunicationCommands, GpsGivesAPositionOrSaysWhyNot) {
    enum { kOn = 1, kOff, kAtOnce, kPolling, kInDialog };
    const auto getData = [](int seconds, int dialog) {
        return Actions{
            {"GPSПолучитьДанные", seconds, dialog, Var(kFirst), Var(kSecond), Var(kResult)}};
    };
    const auto resultOf = [this](int button) {
        Click(button);
        return Variable(kResult);
    };
    device.Install();
    settings.gps.port = u"COM3:"_s;
    StartWithButtons(
        {{{"GPSВключить"}}, {{"GPSВыключить"}}, getData(0, 1), getData(5, 0), getData(5, 1)});

    EXPECT_THAT(FailureOf(kOn), EndsWith(TextOf(RESULT_GPS_START_FAILED)));
    Peer receiver = Peer::SerialLine(folder.Host("devices/COM3"));
    device.gpsAnswer = 5;
    EXPECT_THAT(FailureOf(kOn), EndsWith(TextOf(RESULT_GPS_START_FAILED)));
    EXPECT_EQ(resultOf(kAtOnce), "-13001");

    device.gpsAnswer = 0;
    Click(kOn);
    Click(kOn);
    EXPECT_EQ(resultOf(kAtOnce), "-13002");
    EXPECT_EQ(resultOf(kPolling), "-14000");
    Click(kInDialog);
    Screenshot("gps_wait");
    EXPECT_EQ(resultOf(CAbortDialog::kAbortId), "-14001");
    Click(kInDialog);
    Advance(6s);
    EXPECT_EQ(Variable(kResult), "-14000");

    Click(kInDialog);
    receiver.Send(kNmeaPosition);
    receiver.Send(kNmeaFix);
    ASSERT_TRUE(WaitUntil([this] { return View().IsGpsDataReady(); }));
    Advance(1s);
    EXPECT_THAT(Outputs(), ElementsAre("0", "48.1173", "11.516667"));

    Click(kOff);
    EXPECT_EQ(resultOf(kPolling), "-13001");
    EXPECT_THAT(device.calls.filter(u"GPS"),
                ElementsAre("GPSStart", "GPSStop", "GPSStart", "GPSStart", "GPSStop"));
}

} // namespace
} // namespace ks::test
