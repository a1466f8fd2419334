#include "tests/script/handlers/script_fixture.h"

#include "base/system_library.h"
#include "base/translate.h"
#include "data/db/locked_database.h"
#include "shell/runtime_view.h"

#include <thread>

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

enum { kGoods = 1 };
enum { kEdit = 1, kLabel, kButton, kCheck, kDate, kPicture, kTable, kBar, kBound, kFree, kSecret };

class Operands : public Script {
protected:
    Operands() {
        config.Dictionary(kGoods, "Товары").Unsigned("Код").Key().Text("Имя", 20);
        form.Edit(kEdit).Name("Код").On("ПриИзменении", {Trace("changed")});
        form.Label(kLabel, "Метка");
        form.Button(kButton, "Пуск").Name("Кнопка1");
        form.CheckBox(kCheck, "Готово").On("ПриИзменении", {Trace("changed")});
        form.DateTime(kDate).On("ПриИзменении", {Trace("changed")});
        form.Picture(kPicture);
        form.Table(kTable, kGoods, {{"Код", 0}});
        form.StatusBar(kBar);
        form.List(kBound).Items(kGoods, 1, 0);
        form.List(kFree);
    }

    Case Reads(const Operand& operand, const QString& expected) {
        return {{Assign(Var(1), operand), Trace(Var(1))}, expected};
    }

    Case Keeps(const Operand& operand, const Operand& written, const QString& expected) {
        return {{Assign(operand, written), Trace(operand)}, expected};
    }

    void AddGoods() {
        AddRecords(kGoods, {{"10", "Чай"}, {"20", ""}, {"30", "Сыр"}, {"40", "Мёд"}});
    }
};

TEST_F(Operands, SystemConstantsAndVariables) {
    config.Version(4, 3, 2, 1);
    const Operand places = SystemVar("ДесятичныхЗнаковДробнойЧасти");
    ExpectTraces({
        Reads(SystemConst("АппаратнаяКлавиша", 65), "65"),
        {{Assign(Var(2), SystemConst("DeviceID"))}, ""},
        Reads(SystemConst("ПутьБД"), "\\KSDB"),
        {{Trace(RawOperand(6, {6})), Trace(RawOperand(6, {7})), Trace(RawOperand(6, {8})),
          Trace(RawOperand(6, {9}))},
         "4 3 2 1"},
        {{Assign(Var(1), RawOperand(6, {3})), Trace("never")}, ""},
        Keeps(SystemConst("ПутьБД"), "x", "#-520"),
        Keeps(places, 17, "15"),
        Keeps(places, -3, "0"),
        {{Assign(places, 2), Trace(config.Compute("/", 1, 3))}, "0.33"},
        Keeps(SystemVar("КодОшибки"), "-5000000000", "-5000000000"),
        {{Assign(SystemVar("КодОшибки"), "3000000000"), Trace(SystemVar("ТекстОшибки"))},
         "Ошибка[3000000000]"},
        Keeps(SystemVar("НажатаяКлавиша"), 13, "13"),
        Keeps(SystemVar("РежимКлавиатуры"), 2, "2"),
        Keeps(SystemVar("СосканированноеЗначение"), "46", "46"),
        Keeps(SystemVar("ТекстОшибки"), "x", "#-520"),
        Reads(SystemVar("АктивныйКомпонент"), "-1"),
        Reads(SystemVar("СостояниеОбмена"), "0"),
        Keeps(SystemVar(8), "127.0.0.2", "127.0.0.2"),
        Keeps(SystemVar(9), "6001/tcp", "6001"),
        Reads(SystemVar(10), "#-520"),
        Reads(ColorValue(0x0000FF), "255"),
        Reads(Font{.face = "Arial", .height = -12, .bold = true, .color = 255}, "Arial¦-12¦1¦255"),
        Reads(FormulaAt(999), "#-10006"),
        Reads(Param(0), "#-520"),
        Reads(MacroOf(kButton), "#-520"),
        // A formula goes on after an argument that cannot be read.
        {{Assign(Var(1), config.Compute("+", Component(77), 2)), Trace(SystemVar("КодОшибки")),
          Trace(Var(1))},
         "-501 2"},
    });
    EXPECT_EQ(View().GetSettings().communication.tcpPort, 6001);
    EXPECT_EQ(Variable(2), View().GetSystemLibrary().GetDeviceIdText());
    EXPECT_NE(Variable(2), "");
}

TEST_F(Operands, ComponentsTakeValuesWithoutRaisingEvents) {
    ExpectTraces({
        Keeps(Component(kEdit), "4600001", "4600001"),
        Keeps(Component(kLabel), "Итого", "Итого"),
        Keeps(Component(kButton), "Стоп", "Стоп"),
        Keeps(Component(kCheck), 5, "1"),
        Keeps(Component(kDate), "5.3.09 14:07", "05.03.2009 14:07:00"),
        Keeps(Component(kPicture, 123), "\\a.bmp", "\\a.bmp"),
        Keeps(Component(kPicture, 122), 2, "2"),
        Keeps(Component(kPicture, 124), 9, "9"),
        Keeps(Component(kPicture), 1, "#-520"),
        Reads(Component(kPicture), "#-501"),
        Reads(Component(kTable), "<у таблицы нет значения>"),
        Keeps(Component(kTable), 1, "#-501"),
        Reads(Component(kBar), "#-501"),
        Reads(Component(77), "#-501"),
    });
    EXPECT_EQ(Text(kEdit), "4600001");
}

TEST_F(Operands, AListSelectsARecordAndLeavesTheCurrentOneAlone) {
    const auto selects = [&](int value, const char* text, const char* expected) {
        return Case{{Assign(Component(kBound, value), text), Trace(Component(kBound, 0)),
                     Trace(Component(kBound, 1)), Trace(Field(kGoods, 0))},
                    expected};
    };
    ExpectTraces(
        {
            selects(0, "Сыр", "Сыр 30 40"),
            selects(1, "10", "Чай 10 40"),
            selects(1, "20", "Чай 10 40"), // a record without a text to show
            selects(0, "Нет", " -1 40"),
            Keeps(Component(kFree), "свой", "свой"),
            Keeps(Component(kFree, 1), "свой", ""),
        },
        [&] { AddGoods(); });
}

TEST_F(Operands, AFieldIsThatOfTheCurrentRecord) {
    const int read = AddList(Reads(Field(kGoods, 1), "").actions);
    const int write = AddList({Assign(Field(kGoods, 1), "Соль")});
    ExpectTraces(
        {
            Keeps(Field(kGoods, 1), "Перец", "Перец"),
            Keeps(Field(kGoods, 0), -1, "#-1042"),
            Reads(Field(kGoods, 5), "#-1022"),
            Keeps(Field(kGoods, 0), 10, "#-1041"),
        },
        [&] {
            AddRecords(kGoods, {{"10", "Чай"}, {"20", "Сыр"}});
        });

    ASSERT_EQ(View().GetDatabase()->ResetCursor(kGoods), RESULT_OK);
    EXPECT_EQ(RunList(read), "");
    EXPECT_EQ(RunList(write), "#-1031");
    EXPECT_THAT(Rows(kGoods), ElementsAre(Row{"10", "Чай"}, Row{"20", "Перец"}));
}

TEST_F(Operands, ALockedDatabaseFailsACommandInsteadOfAnsweringNotFound) {
    form.Edit(kSecret).Bind(kGoods, 0);
    ExpectTraces(
        {
            Keeps(Component(kBound), "Чай", "#-525"),
            {{{"ШтрхкодНайти", kSecret, None(), None(), "22", 0, 0, 0, 0, 1}}, "#-525"},
            {{{"Цикл", "По справочнику", kGoods}, Trace("never"), {"КонецЦикла"}}, "#-525"},
        },
        [&] {
            AddGoods();
            std::jthread([&] { EXPECT_EQ(View().GetDatabase()->LockExclusive(), RESULT_OK); });
        });
}

TEST_F(Operands, AreDescribedForTheLog) {
    config.Variable(2, "Счёт");
    constexpr int kSum = 3; // after the three of the traces
    config.Formula("2+2", {{"+", 2, 2}});
    Start(config);
    AddGoods();

    using enum OperandKind;
    const std::pair<COperand, QString> cases[] = {
        {{}, "<объект не задан(-1)>"},
        {{static_cast<OperandKind>(8), 0}, "<неизвестный тип объекта(8)>"},
        {{Constant11, -1, -1, "abc"}, "'abc'"},
        {{Component, 7000}, "Кмп(компонент id=7000 не найден)"},
        {{Component, kButton, 0}, "Кнопка('Кнопка1')[id=3, caption='Пуск', value='Пуск']Текст"},
        {{Component, kBar}, "Кмп(id=8, type=неизвестный тип(10))"},
        {{Variable, 2}, "Пер('Счёт')[id=2, value='']"},
        {{Variable, 3}, "Пер[id=3(не найдена), value='']"},
        {{DictionaryField, kGoods, 1},
         "ПолеСпр('Товары.Имя')[id=1, idx=1, recsnum=4, pos=3, value='Мёд']"},
        {{DictionaryField, kGoods, 2}, "ПолеСпр('Товары.<БезСортировки>')[id=1, idx=2]"},
        {{DictionaryField, kGoods, 3}, "ПолеСпр('Товары.<ПоКлючевымПолям>')[id=1, idx=3]"},
        {{DictionaryField, 9, 0}, "ПолеСпр[id=9(справочник не найден), idx=0 ]"},
        {{Dictionary, kGoods}, "Спр('Товары')[id=1, recsnum=4, pos=3]"},
        {{Macro, kEdit, 52}, "Мак('Код')[id=1].ПриСканировании"},
        {{Form, kForm, 75}, "Фрм('Проба')[id=1, caption='Проба'].ПриОткрытии"},
        {{Form, 9, 75}, "Фрм('')[id=9(не найдена)]"},
        {{SystemVariable, 6}, "СистПер(ДесятичныхЗнаковДробнойЧасти)[value='6']"},
        {{SystemConstant, 3},
         "СистКонст(id=3(Неизвестный тип системной константы))[value=<ошибка при получении "
         "значения>]"},
        {{Formula, kSum}, "Формула('2+2')[=4]"},
        {{Formula, 999}, "Формула('ссылка утеряна')[=<ошибка расчета формулы>]"},
        {{Color, 0x1200FF00}, "Цвет('')[color=00FF00]"},
    };
    for (const auto& [operand, expected] : cases)
        EXPECT_EQ(View().DescribeOperand(operand, /*withValue=*/true), expected);
    EXPECT_EQ(LastError(), RESULT_OK);

    // The device's identifier keeps its name under a catalogue; the Russian names are translated.
    folder.Write(u"\\KS\\trans\\ks.po", "msgid \"DeviceID\"\r\nmsgstr \"Device\"\r\n"
                                        "msgid \"ПутьБД\"\r\nmsgstr \"DatabasePath\"\r\n");
    LoadTranslation();
    EXPECT_EQ(View().DescribeOperand({SystemConstant, 2}, false), "СистКонст(DeviceID)");
    EXPECT_EQ(View().DescribeOperand({SystemConstant, 5}, false), "СистКонст(DatabasePath)");
    ASSERT_EQ(platform::RemoveFile(u"\\KS\\trans\\ks.po"), ERROR_SUCCESS);
    LoadTranslation();
}

TEST_F(Operands, TheLogFollowsTheBlocksAndShowsNoPassword) {
    settings.common.logUserFunctions = 1;
    form.Edit(kSecret).Name("Пароль").Password().At(0, 0, 100, 20);
    form.Focus(kSecret).On("ПриСканировании", {{"Вибрация", Component(kSecret)}});
    const int procedure = config.Procedure("Проба", {"Один"}, {{"Вибрация", Param(0)}});
    const int list = AddList({{"Цикл", "От A до B", -1, 1, 1},
                              {"Если", "<", "Строки", "b", "a"},
                              {"Иначе"},
                              Call(procedure, 0, FormulaAt(999)),
                              {"КонецЕсли"},
                              {"КонецЦикла"},
                              {"Вычислить", Var(3), "-", 5, 2}});
    Start(config);
    Type("sezam");
    Press(Qt::Key_Return);
    EXPECT_EQ(RunList(list), "");

    const std::string log =
        RunTool({"iconv", "-f", "UTF-16", "-t", "UTF-8", folder.Host("files/KS/KSUserLog.log")})
            .output;
    EXPECT_THAT(log, HasSubstr("value='***'"));
    EXPECT_THAT(log, Not(HasSubstr("sezam")));
    for (const char* entry : {
             ": \t\tИначе()\r\n",
             ": \t\t\tПроба(Один: '0')\r\n",
             ": \t\t\t\tВибрация(Длительность: ЛкПрм('Один')[value='0'])\r\n",
             ": \t\tКонецЕсли()\r\n",
             ": \tВычислить(Результат: Пер[id=3(не найдена), value=''], \r\n"
             "          \t\tОперация: -, \r\n"
             "          \t\tЗначение1: '5', \r\n"
             "          \t\tЗначение2: '2')\r\n",
             "Результат = '3'",
         })
        EXPECT_THAT(log, HasSubstr(entry));
}

} // namespace
} // namespace ks::test
