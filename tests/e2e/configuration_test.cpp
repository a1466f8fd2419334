// Configurations in the executable itself, fed through the scanner's FIFO and an X server.

#include "base/format.h"
#include "base/paths.h"
#include "tests/support/app/program.h"
#include "tests/support/app/terminal.h"
#include "tests/support/app/x_display.h"
#include "tests/support/scripted_pc.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

namespace ks::test {
namespace {

using namespace builder;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

enum { kSeen = 1 };
enum { kCode = 1, kValue, kButton };

/// The script tells the test how far it has come by making files, and what it saw by adding
/// records. Those are read by running the configuration once more, inside the test.
class Executable : public Terminal {
protected:
    Executable() {
        config.Dictionary(kSeen, "Журнал").AutoIncrement("Номер").Key().Text("Значение", 40);
        form.Edit(kValue).Hidden().Bind(kSeen, 1);
    }

    Action Signal(const Operand& name) {
        return {"ФайлКопировать", "\\KS\\Config", config.Compute("concat", "\\", name), "Да"};
    }

    Action Record(const Operand& value) { return Call(m_record, value); }

    [[nodiscard]] bool Signals(const QString& name) {
        return WaitUntil([&] { return folder.Exists(u'\\' + name); });
    }

    QStringList Recorded() {
        Start(config);
        QStringList values;
        for (const Row& row : Rows(kSeen))
            values << row[1];
        return values;
    }

    /// A list that waits: on a peer that connects to the test's server, or, where none does,
    /// after it has made the file "waiting".
    struct Wait {
        Actions list;
        bool connects;
    };

    /// Starts a configuration whose start form runs `wait`'s list and then makes the file
    /// "answered", with what `more` adds, and stops it with `signals` SIGTERMs once the list
    /// waits. The program must end normally at once, without running the rest of the list.
    void ExpectAStopToEnd(const Wait& wait, Listener& server, int signals = 1,
                          const std::function<void(CConfigBuilder&)>& more = {}) {
        Actions list = wait.list;
        list.push_back({"ФайлКопировать", "\\KS\\Config", "\\answered", "Да"});
        CConfigBuilder waiter;
        waiter.Form(1, "Ожидание").On("ПриОткрытии", list);
        if (more)
            more(waiter);
        Install(waiter);
        std::filesystem::remove(folder.Host("files/waiting"));
        Program program(folder, BinaryPath("KS"), {"/a"});
        Peer connection;
        if (wait.connects) {
            connection = server.Accept();
            ASSERT_TRUE(connection.IsOpen()) << program.Errors();
        } else {
            ASSERT_TRUE(Signals("waiting")) << program.Errors();
        }

        const auto sent = std::chrono::steady_clock::now();
        for (int signal = 0; signal < signals; ++signal)
            program.terminate();
        EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
        // Far below any wait's time-out, with room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 5s);
        EXPECT_FALSE(folder.Exists(u"\\answered"));
    }

    [[nodiscard]] bool ScannerIsRead() {
        const platform::CDescriptor fifo(open(folder.Host("devices/scanner").c_str(), O_RDWR));
        return WaitUntil([&] {
            int waiting = 0;
            return ioctl(fifo.Get(), FIONREAD, &waiting) == 0 && waiting == 0;
        });
    }

    CConfigBuilder config;
    CFormBuilder& form = config.Form(1, "Подсчёт").Focus(kCode);

private:
    const int m_record = config.Procedure(
        "Записать", {"Значение"},
        {{"СтрокаКопировать", Component(kValue), Param(0)}, {"ЗаписьДобавить", kSeen}});
};

TEST_F(Executable, CountsScansInOrderWhileTheScannerIsOnAndKeepsThemWhenKilled) {
    const Operand scanned = SystemVar("СосканированноеЗначение");
    form.Edit(kCode)
        .On("ПриВходе", {Signal("on")})
        .On("ПриСканировании", {{"СтрокаКоличествоСимволов", scanned, Var(1)},
                                {"Если", "<", "Целые числа", Var(1), 40},
                                Record(scanned),
                                {"Иначе"},
                                Record(Var(1)),
                                {"ФокусУстановить", kButton},
                                {"КонецЕсли"}});
    form.Button(kButton, "Готово").On("ПриВходе", {Signal("off")});
    form.On("ПриСканировании", {Signal(config.Compute("mid", scanned, 0, 4))});
    Install(config);
    Scan("soon");
    {
        Program program(folder, BinaryPath("KS"), {"/a"});
        ASSERT_TRUE(Signals("on")) << program.Errors();
        Scan("4600001\nЁж\r\n\n4600001");
        Scan(QString(20000, u'7'));
        ASSERT_TRUE(Signals("off")) << program.Errors();
        Scan("late");
        ASSERT_TRUE(ScannerIsRead());
    }
    EXPECT_THAT(Recorded(), ElementsAre("4600001", "Ёж", "4600001", "16383"));
    EXPECT_TRUE(folder.Exists(u"\\4600"));
    EXPECT_FALSE(folder.Exists(u"\\soon") || folder.Exists(u"\\late"));
}

TEST_F(Executable, RunsAndEndsCleanlyWhateverBecameOfTheAdapter) {
    form.On("ПриОткрытии", {Record(SystemConst("DeviceID")), Signal("open")});
    Install(config);
    CopyProgramTo(folder.Host());
    const auto run = [&](const char* told) {
        Program program(folder, folder.Host("KS"), {"/a"});
        EXPECT_TRUE(Signals("open"));
        program.terminate();
        EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
        if (*told) {
            EXPECT_THAT(program.OwnLines(),
                        ElementsAre(AllOf(HasSubstr("kssystem.so"), HasSubstr(told))));
        } else {
            EXPECT_THAT(program.OwnLines(), IsEmpty());
        }
        std::filesystem::remove(folder.Host("files/open"));
    };

    run("is not beside the program");
    const std::pair<std::string, const char*> adapters[] = {
        {"junk", "does not load"},
        {ReadHostFile(BinaryPath("test_device/kssystem.so")), "is of another version"},
        {ReadHostFile(BinaryPath("kssystem.so")), ""},
    };
    for (const auto& [adapter, told] : adapters) {
        WriteHostFile(folder.Host("kssystem.so"), adapter);
        run(told);
    }
    const QStringList ids = Recorded();
    ASSERT_EQ(ids.size(), 5);
    EXPECT_THAT(ids, ElementsAre("", "", "", ids[4], testing::Ne("")));
}

TEST_F(Executable, EndsNormallyOnSigtermFromAListThatNeverEnds) {
    form.On(
        "ПриОткрытии",
        {Signal("looping"), {"Цикл", "Делать, пока A > 0", -1, 1, None(), None()}, {"КонецЦикла"}});
    Install(config);
    Program program(folder, BinaryPath("KS"), {"/a"});
    ASSERT_TRUE(Signals("looping")) << program.Errors();
    program.terminate();
    EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
    EXPECT_TRUE(folder.Exists(u"\\KS\\KS.ini"));
}

// The server takes the request and never answers, and the script would wait a minute for it.
TEST_F(Executable, AStopSignalEndsAWaitOnTheNetworkAtOnceAndSavesTheSettings) {
    Listener server;
    form.On("ПриОткрытии",
            {{"HTTPОтправитьЗапрос", Format(u"http://127.0.0.1:%d/", server.Port()).toStdString(),
              "Get", 60000, None(), Var(1), Var(2), Var(3)},
             Signal("answered")});
    Install(config);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove(folder.Host("files/KS/KS.ini"));
        Program program(folder, BinaryPath("KS"), {"/a"});
        Peer connection = server.Accept();
        ASSERT_TRUE(connection.IsOpen()) << program.Errors();
        std::string request;
        while (!request.ends_with("\r\n\r\n")) {
            const std::string byte = connection.Receive(1);
            ASSERT_EQ(byte.size(), 1u) << request;
            request += byte;
        }

        const auto sent = std::chrono::steady_clock::now();
        ::kill(static_cast<pid_t>(program.processId()), signal);
        EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
        // Far below the request's time-out, with room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 5s);
        EXPECT_TRUE(folder.Exists(u"\\KS\\KS.ini"));
        EXPECT_FALSE(folder.Exists(u"\\answered"));
    }
}

// A mail server that never greets, a PC that takes the request and never answers, and a GPS
// receiver that never sends: each wait would last a minute.
TEST_F(Executable, AStopEndsTheWaitsForMailThePcAndTheGps) {
    Listener server;
    settings.mail.smtpAddr = u"127.0.0.1"_s;
    settings.mail.smtpPort = server.Port();
    settings.communication.tcpPort = server.Port();
    settings.communication.tcpIpPingTimeout = 3'600'000;
    settings.gps.port = u"COM3:"_s;
    ASSERT_TRUE(settings.SaveFile(GetSettingsFilePath()));
    const Peer receiver = Peer::SerialLine(folder.Host("devices/COM3"));
    const Action waiting = {"ФайлКопировать", "\\KS\\Config", "\\waiting", "Да"};
    const auto gpsWait = [&](int dialog) {
        return Actions{
            {"GPSВключить"}, waiting, {"GPSПолучитьДанные", 60, dialog, Var(1), Var(2), Var(3)}};
    };
    const Wait waits[] = {
        {{{"ПочтаОтправить", "b@x", "Тест", "Остатки"}}, true},
        {{{"ОбменУстановить", "Блокирующий", Var(1)},
          {"ОбменОтправитьЗапрос", 7, "Да", 60000, Var(1), Var(2), Var(3)}},
         true},
        {{{"ОбменУстановить", "Не блокирующий", Var(1)},
          {"ОбменОтправитьЗапрос", 7, "Да", 60000, Var(1), Var(2), Var(3)}},
         true},
        {gpsWait(0), false},
        {gpsWait(1), false},
    };
    for (size_t index = 0; index < std::size(waits); ++index) {
        SCOPED_TRACE(index);
        ExpectAStopToEnd(waits[index], server);
    }
}

// The waits that the first test leaves out: FTP and the mail's receipt on a server that never
// greets, an HTTP import behind its wait window, a box and a modal form. A second signal follows
// the first.
TEST_F(Executable, AStopEndsEveryOtherWaitAndSavesTheSettings) {
    Listener server;
    const std::string url = Format(u"127.0.0.1:%d/", server.Port()).toStdString();
    settings.mail.pop3Addr = u"127.0.0.1"_s;
    settings.mail.pop3Port = server.Port();
    const Action waiting = {"ФайлКопировать", "\\KS\\Config", "\\waiting", "Да"};
    const Wait waits[] = {
        {{{"СправочникЗагрузить", kSeen, "ftp://" + url + "goods.txt", ";", None(), None(), None(),
           None()}},
         true},
        {{{"ПочтаПолучить", "Остатки", "\\", Var(1), Var(2)}}, true},
        {{{"СправочникЗагрузитьHTTP", kSeen, None(), "http://" + url, 60000, None(), Var(1),
           Var(2)}},
         true},
        {{waiting, {"Сообщение", "Стоп"}}, false},
        {{{"ФормаОткрытьМодально", 2}}, false},
    };
    for (size_t index = 0; index < std::size(waits); ++index) {
        SCOPED_TRACE(index);
        // A key that the program does not know, which its save on exit leaves out.
        ASSERT_TRUE(settings.SaveFile(GetSettingsFilePath()));
        folder.Write(u"\\KS\\KS.ini", folder.Read(u"\\KS\\KS.ini") + "[Unsaved]\r\nKey = 1\r\n");
        ExpectAStopToEnd(waits[index], server, 2, [&](CConfigBuilder& waiter) {
            waiter.Dictionary(kSeen, "Журнал").AutoIncrement("Номер").Key().Text("Значение", 40);
            waiter.Form(2, "Модальная").On("ПриОткрытии", {waiting});
        });
        EXPECT_THAT(folder.Read(u"\\KS\\KS.ini"), Not(HasSubstr("[Unsaved]")));
    }
}

// Without libcurl each HTTP request fails as before, and the program tells why once.
TEST_F(Executable, WithoutTheUrlLibraryStandardErrorAndTheUserLogTellWhy) {
    const Action request = {"HTTPОтправитьЗапрос",
                            Format(u"http://127.0.0.1:%d/", ClosedPort()).toStdString(),
                            "Get",
                            1000,
                            None(),
                            Var(1),
                            Var(2),
                            Var(3)};
    form.On("ПриОткрытии", {request, request, Record(Var(3)), Signal("done")});
    Install(config);
    settings.common.logUserFunctions = 1;
    ASSERT_TRUE(settings.SaveFile(GetSettingsFilePath()));
    {
        Program program(
            folder, BinaryPath("KS"), {"/a"},
            {QString::fromStdString("LD_LIBRARY_PATH=" + BinaryPath("missing").string())});
        ASSERT_TRUE(Signals("done")) << program.Errors();
        program.terminate();
        ASSERT_EQ(program.WaitForExit(), 0) << program.Errors();
        EXPECT_THAT(program.OwnLines(), ElementsAre(HasSubstr("libcurl.so.4"))) << program.Errors();
    }
    const std::string bytes = folder.Read(u"\\KS\\KSUserLog.log");
    const QString log = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                           static_cast<qsizetype>(bytes.size() / 2));
    EXPECT_EQ(log.count(u"libcurl.so.4"_s), 1) << log.toStdString();
    // The run inside the test, with the library, adds a record of its own.
    EXPECT_EQ(Recorded().value(0), "12004");
}

// The operator taps where "Отменить" will be while the program waits for the PC, which answers
// the request after 1.5 s.
TEST_F(Executable, TapWhileARequestIsOutLeavesTheExchangeAlone) {
    enum { kResult = 1, kAnswerCode, kAnswerText };
    form.Button(kCode, "Запрос")
        .On("ПриВходе", {Signal("ready")})
        .On("ПриНажатии", {{"ОбменУстановить", "Блокирующий", Var(kResult)},
                           {"ОбменОтправитьЗапрос", 7, "Да", None(), Var(kResult), Var(kAnswerCode),
                            Var(kAnswerText)},
                           Record(Var(kResult)),
                           Signal("answered")});
    Install(config);
    Listener listener;
    settings.communication.tcpPort = listener.Port();
    settings.communication.tcpIpPingTimeout = 3'600'000;
    ASSERT_TRUE(settings.SaveFile(GetSettingsFilePath()));

    const XDisplay display;
    Program program(folder, BinaryPath("KS"), {"/a"}, display.Environment());
    ASSERT_TRUE(Signals("ready") && display.WaitForFocus("KSCE")) << program.Errors();
    const std::string window = display.Run({"xdotool", "search", "--name", "^KSCE$"});
    const auto tapCancel = [&] {
        // The middle of the dialog's button, on the 240 x 320 screen.
        display.Run({"xdotool", "mousemove", "--window", window.substr(0, window.find('\n')), "120",
                     "221", "click", "1"});
    };
    // A point of the dialog's caption band, left of its text.
    const auto band = [&] {
        return display.Run({"import", "-window", "root", "-crop", "1x1+15+85", "txt:-"});
    };
    const std::string formAlone = band();
    display.Run({"xdotool", "key", "Return"});

    ScriptedPc pc = ScriptedPc::Accept(listener);
    const PcFrame request = pc.AwaitRequest();
    std::this_thread::sleep_for(500ms);
    tapCancel();
    std::this_thread::sleep_for(1s);
    pc.Answer(request, 0);
    ASSERT_TRUE(WaitUntil([&] { return band() != formAlone; })) << "The dialog shows";
    EXPECT_EQ(pc.Ask(Wire(21)), Hex("00")) << "The PC's exchange is served";
    EXPECT_FALSE(folder.Exists(u"\\answered"));

    tapCancel();
    ASSERT_TRUE(Signals("answered")) << program.Errors();
    program.terminate();
    ASSERT_EQ(program.WaitForExit(), 0) << program.Errors();
    EXPECT_THAT(Recorded(), ElementsAre("0"));
}

TEST_F(Executable, TakesABurstOfRealKeysInOrder) {
    enum { kKeys = 1, kSwallow };
    const Operand key = SystemVar("НажатаяКлавиша");
    const Operand isDigit =
        config.Compute("and", config.Compute(">=", key, 11), config.Compute("<=", key, 15));
    form.On("ПриНажатииКнопки", {{"Если", "==", "Целые числа", isDigit, 1},
                                 {"Вычислить", Var(kKeys), "||", Var(kKeys), key},
                                 {"Если", "==", "Целые числа", Var(kSwallow), 1},
                                 {"СобытиеОбработано"},
                                 {"КонецЕсли"},
                                 {"КонецЕсли"}});
    // Enter ends a round; the digits of the second one are handled by the script.
    form.Edit(kCode)
        .On("ПриВходе", {Signal("ready")})
        .On("ПриСканировании", {Record(Component(kCode)),
                                Record(Var(kKeys)),
                                {"СтрокаУстановить", Component(kCode), ""},
                                {"СтрокаУстановить", Var(kKeys), ""},
                                {"Вычислить", Var(kSwallow), "+", Var(kSwallow), 1},
                                Signal(config.Compute("trunc", Var(kSwallow)))});
    Install(config);

    const XDisplay display;
    display.Run({"setxkbmap", "ru"});
    Program program(folder, BinaryPath("KS"), {"/a"}, display.Environment());
    ASSERT_TRUE(Signals("ready") && display.WaitForFocus("KSCE")) << program.Errors();
    for (const char* text : {"12345", "12345", "Съешь ещё"}) {
        display.Run({"xdotool", "type", "--delay", "0", text});
        display.Run({"xdotool", "key", "Return"});
    }
    ASSERT_TRUE(Signals("3")) << program.Errors();
    program.terminate();
    ASSERT_EQ(program.WaitForExit(), 0) << program.Errors();

    EXPECT_THAT(Recorded(), ElementsAre("12345", "1112131415", "", "1112131415", "Съешь ещё", ""));
}

} // namespace
} // namespace ks::test
