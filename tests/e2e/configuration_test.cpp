// Configurations in the executable itself, fed through the scanner's FIFO and an X server.

#include "base/paths.h"
#include "tests/support/app/program.h"
#include "tests/support/app/terminal.h"
#include "tests/support/app/x_display.h"
#include "tests/support/scripted_pc.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <thread>

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;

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
    const auto run = [&] {
        Program program(folder, folder.Host("KS"), {"/a"});
        EXPECT_TRUE(Signals("open"));
        program.terminate();
        EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
        std::filesystem::remove(folder.Host("files/open"));
    };

    run();
    for (const std::string& adapter :
         {std::string("junk"), ReadHostFile(BinaryPath("test_device/kssystem.so")),
          ReadHostFile(BinaryPath("kssystem.so"))}) {
        WriteHostFile(folder.Host("kssystem.so"), adapter);
        run();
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
