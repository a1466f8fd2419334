// Configurations in the executable itself, fed through the scanner's FIFO and an X server.

#include "tests/support/app/program.h"
#include "tests/support/app/terminal.h"
#include "tests/support/app/x_display.h"

#include <fcntl.h>
#include <sys/ioctl.h>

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
