#include "tests/script/config/config_fixture.h"

namespace ks::test {

builder::CConfigBuilder SampleConfig() {
    using namespace builder;
    CConfigBuilder config;
    config.Version(2, 3, 4, 5);
    config.Dictionary(7, "Товары").Text("Код", 13).Key().Real("Остаток", 3).SortOrder({1, 0});
    config.Picture(1, Bitmap(1, 2, Color(0xFF0000))).Picture(2, Bitmap(2, 1, Color(0x0000FF)));

    const Operand total = config.Variable(3, "Итог");
    const Operand doubled = config.Formula("Вдвое", {{"+", total, 1}, {"*", Earlier(), 2}});
    const int add = config.Procedure("Учесть", {"Шаг", ByReference("Сумма")},
                                     {{"Вычислить", Param(1), "+", Param(0), doubled}});

    CFormBuilder& form = config.Form(10, "Подсчёт");
    form.On("ПриОткрытии", {{"Сообщение", "Привет"}, Call(add, 5, total)});
    form.Table(1, 7, {{"Код", 0}})
        .On("ПриОтрисовкеСтроки", {{"СтрокаКопировать", PropertyAt(1, 301, total), Font{}}});
    form.Picture(2, 1);
    form.StatusBar(3).Add(BatteryCell{}).Add(ExchangeCell{.redPicture = 2}).Add(ClockCell{});
    return config;
}

} // namespace ks::test
