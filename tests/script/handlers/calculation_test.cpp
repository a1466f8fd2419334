#include "tests/script/handlers/script_fixture.h"

#include "platform/clock.h"
#include "tests/support/comma_locale.h"

#include <QDateTime>
#include <QSet>

namespace ks::test {
namespace {

using namespace builder;

using Calculation = Script;

TEST_F(Calculation, IntegersAreExactAndRealsHaveThreeDecimals) {
    const CommaLocale locale;
    const auto gives = [&](const char* x, const char* operation, const char* y,
                           const char* result) {
        return Case{{{"Вычислить", Var(1), operation, x, y}, Trace(Var(1))}, result};
    };
    ExpectTraces({
        gives("7", "/", "2", "3"),
        gives("7.0", "/", "2", "3.500"),
        gives("7", "/", "0", "0"),
        gives("7", "/", "0.0", "0.000"),
        gives("12", "||", "3", "123"),
        gives("2,5", "*", "1e3", "2"),
        gives("0.25", "-", "1", "-0.750"),
        gives("0.5", "*", "1.5e1", "7.500"),
        gives("0.1", "+", "", "0.100"),
        gives("9007199254740993", "+", "2", "9007199254740995"),
        gives("9223372036854775807", "+", "1", "9223372036854775807"),
        gives("-9223372036854775807", "-", "2", "-9223372036854775808"),
        gives("4294967296", "*", "-4294967296", "-9223372036854775808"),
        gives("-9223372036854775808", "/", "-1", "9223372036854775807"),
        // Numbers beyond 64 bits stop at the limit, through a real too.
        gives("99999999999999999999", "-", "1", "9223372036854775806"),
        gives("9223372036854775808", "*", "1.0", "9223372036854775808.000"),
        gives("-9223372036854775809", "+", "0.5", "-9223372036854775808.000"),
    });
}

TEST_F(Calculation, RandomNumbersCoverTheirRangeAndNoMore) {
    const auto draw = [&](int maximum) {
        return AddList({{"Цикл", "От A до B", -1, 1, 200},
                        {"СлучайноеЧисло", Var(1), maximum},
                        Trace(Var(1)),
                        {"КонецЦикла"}});
    };
    const int lists[] = {draw(-1), draw(0), draw(2), draw(-3), draw(INT32_MAX)};
    Start(config);
    const auto drawn = [&](int list) {
        const QStringList numbers = RunList(lists[list]).split(u' ');
        return QSet(numbers.begin(), numbers.end());
    };
    EXPECT_EQ(drawn(0), QSet<QString>({"0"}));
    EXPECT_EQ(drawn(1), QSet<QString>({"0"}));
    EXPECT_EQ(drawn(2), QSet<QString>({"0", "1", "2"}));
    EXPECT_EQ(drawn(3), QSet<QString>({"0", "1"}));
    EXPECT_GT(drawn(4).size(), 100);
}

TEST_F(Calculation, DatesAndErrorsAsText) {
    ExpectTraces(
        {
            {{{"ПолучитьДатуВремя", Var(1), 8, "/", "-"}, Trace(Var(1))}, "05/03/2009 14-07"},
            {{{"ОшибкаПолучитьОписание", "-10", Var(1)}, Trace(Var(1))}, "Запись не найдена"},
            {{{"ОшибкаПолучитьОписание", "-10", None()}}, "#-520"},
        },
        [] {
            ASSERT_TRUE(platform::SetUtcOffset(std::chrono::minutes(180)));
            ASSERT_TRUE(platform::SetSystemTime(QDateTime({2009, 3, 5}, {11, 7, 9}, Qt::UTC)));
        });
}

TEST_F(Calculation, WeightBarcodesAreCutByPositionsOrByATemplate) {
    const auto cut = [&](const char* barcode, const char* prefix, const std::array<int, 5>& at,
                         const char* expected) {
        return Case{{{"ШтрихкодРазобрать", barcode, Var(1), Var(2), prefix, at[0], at[1], at[2],
                      at[3], at[4]},
                     Trace(SystemVar("КодОшибки")),
                     Trace(Var(1)),
                     Trace(Var(2))},
                    expected};
    };
    constexpr std::array kUnset = {-1, -1, -1, -1, -1};
    ExpectTraces({
        cut("2200042015005", "22", {2, 6, 7, 11, 1000}, "0 00042 1.500"),
        cut("2100042015005", "22", {2, 6, 7, 11, 1000}, "-1 2100042015005 1"),
        cut("2200042015005", "22", {2, 6, 7, 11, 0}, "0 00042 0"),
        cut("2200042015005", "22", {-1, 6, 11, 7, 1}, "0  "),
        cut("9912345012345", "%pref%", kUnset, "0 12345 1.234"),
        cut("99123450123", "%pref%", {4, -1, -1, -1, 10}, "0 345 12.3"),
        cut("%pref%1234567", "%pref%", kUnset, "-1 %pref%1234567 1"),
    });
}

TEST_F(Calculation, ATemplateFillsEachOutputWithItsOwnElement) {
    using enum BarcodeElementType;
    CBarcodeTemplate label;
    label.prefixBeg = u"29"_s;
    label.prefixEnd = u"20"_s;
    int position = 0;
    for (const auto type : {NotUsed, Mark, Price, Summ, Quantity, BarcodeElementType::Param}) {
        label.AddElement({.nodeType = type, .start = position, .end = position + 1, .mult = 1});
        position += 2;
    }
    settings.barcodeTemplates.items.push_back(label);

    const auto parse = [&](const char* barcode, const char* expected) {
        Actions actions{{"ШтрихкодРазобратьПоШаблону", barcode, Var(1), Var(2), Var(3), Var(4),
                         Var(5), Var(6), Var(7), Var(8)}};
        for (int output = 1; output <= 8; ++output)
            actions.push_back(Trace(config.Compute("concat", Var(output), ";")));
        return Case{actions, expected};
    };
    ExpectTraces({
        parse("9912345012345", "12345; ; ; ; ; 1.234; ; 99;"),
        parse("251122334455", "; 11; ; 22; 33; 44; 55; 25;"),
        parse("991", "991; ; 991; ; ; 1; ; ;"),
        {{{"ШтрихкодРазобратьПоШаблону", "991", builder::None(), "constant"}}, "#-520"},
    });
}

TEST_F(Calculation, ABarcodeIsLookedUpAndRaisesTheComponentsSearchEvents) {
    enum { kGoods = 1, kCode = 1, kName, kUnbound };
    config.Dictionary(kGoods, "Товары").Text("Код", 13).Key().Text("Имя", 20);
    form.Edit(kCode)
        .Bind(kGoods, 0)
        .On("ПриПоискеУспешном", {Trace("found"), Trace(Component(kName))})
        .On("ПриПоискеНеудачном", {Trace("missed")});
    form.Edit(kName).Bind(kGoods, 1);
    form.Edit(kUnbound);
    const auto find = [&](int component, const char* barcode, const char* expected) {
        return Case{{Assign(Component(kCode), barcode),
                     {"ШтрхкодНайти", component, None(), Var(1), "%pref%", -1, -1, -1, -1, -1},
                     Trace(SystemVar("КодОшибки")),
                     Trace(Var(1))},
                    expected};
    };
    ExpectTraces(
        {
            find(kCode, "9912345012345", "0 1.234 found Сыр"),
            find(kCode, "4600001", "-1 1 found Чай"),
            find(kCode, "9900000010005", "-2 1.000 missed"),
            find(kUnbound, "1", "#-522"),
            find(77, "1", "#-501"),
        },
        [&] {
            AddRecords(kGoods, {{"12345", "Сыр"}, {"4600001", "Чай"}});
        });
}

} // namespace
} // namespace ks::test
