#include "data/db/locked_database.h"
#include "forms/controls/combo_wnd.h"
#include "forms/controls/edit_wnd.h"
#include "forms/model/form.h"
#include "forms/table/table_wnd.h"
#include "shell/runtime_view.h"
#include "tests/script/handlers/script_fixture.h"

#include <QTest>

namespace ks::test {
namespace {

using namespace builder;

enum { kFirst = 1, kSecond, kButton, kLabel };

class ComponentCommands : public Script {
protected:
    ComponentCommands() {
        for (const int id : {kFirst, kSecond}) {
            form.Edit(id)
                .On("ПриВходе", {Trace("in" + std::to_string(id))})
                .On("ПриВыходе", {Trace("out" + std::to_string(id))});
        }
        form.Button(kButton, "Кнопка");
        form.Label(kLabel, "Надпись");
        form.Focus(kFirst);
    }

    const Operand active = SystemVar("АктивныйКомпонент");
};

TEST_F(ComponentCommands, TheFocusMovesAtOnceAndItsEventsFollowTheList) {
    const int set = AddList({Assign(Component(kSecond), "old"),
                             {"ФокусУстановить", kSecond},
                             Trace(active),
                             {"ФокусУстановить", 77}});
    const int next = AddList({{"КомпонентСледующий"}, Trace(active)});
    const int around = AddList({{"ФокусУстановить", kFirst}, {"КомпонентПредыдущий"}});
    Start(config);
    EXPECT_EQ(TakeTraces(), "in1");

    EXPECT_EQ(RunList(set), "2 out1 in2");
    Type("5");
    EXPECT_EQ(Text(kSecond), "5");
    EXPECT_EQ(RunList(next), "3 out2");
    RunList(around);
    EXPECT_EQ(Focused(), kButton);
}

TEST_F(ComponentCommands, AnUnavailableComponentLosesTheFocusToNobody) {
    const int disable = AddList({{"КомпонентЗаблокировать", kFirst, "Недоступен"}, Trace(active)});
    const int hide = AddList({{"КомпонентСкрыть", kSecond, "Скрыт"}});
    const int focusDisabled = AddList({{"ФокусУстановить", kFirst}});
    const int focusThenEnable =
        AddList({{"ФокусУстановить", kFirst}, {"КомпонентЗаблокировать", kFirst, "Доступен"}});
    Start(config);
    TakeTraces();

    EXPECT_EQ(RunList(disable), "-1 out1");
    EXPECT_EQ(Focused(), -1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(RunList(hide), "in2 out2");
    RunList(focusDisabled);
    Scan("1");
    EXPECT_EQ(Text(kFirst) + Text(kSecond), "");

    EXPECT_EQ(RunList(focusThenEnable), "in1");
    Scan("2");
    EXPECT_EQ(Text(kFirst), "2");
}

TEST_F(ComponentCommands, ANegativeIdMeansEveryComponentAndAnUnknownOneFails) {
    const int off = AddList({{"КомпонентЗаблокировать", -1, 5}, {"КомпонентСкрыть", -1, 5}});
    const int on = AddList({{"КомпонентЗаблокировать", -1, 0}, {"КомпонентСкрыть", -1, 0}});
    const int unknown[] = {AddList({{"КомпонентЗаблокировать", 77, 0}}),
                           AddList({{"КомпонентСкрыть", 77, 0}})};
    Start(config);
    const CComponent& label = *View().FindComponent(kLabel);

    for (const bool available : {false, true}) {
        RunList(available ? on : off);
        for (const int id : {kFirst, kSecond, kButton}) {
            EXPECT_EQ(Control(id).isEnabled(), available);
            EXPECT_EQ(Control(id).isVisible(), available);
        }
        EXPECT_EQ(label.HasDisabledLook(), !available);
        EXPECT_EQ(label.Properties().visible, available);
    }
    for (const int list : unknown) {
        EXPECT_EQ(RunList(list), "#-501");
        EXPECT_EQ(View().GetScriptState().GetError().location.operand.GetId(), 77);
        Answer();
    }
}

enum { kGoods = 1, kUnits };
enum { kName = 1, kUnit, kChecked, kDate, kPhoto, kTable, kNote };

/// A card of the goods' current record, over their table.
class BoundComponents : public Script {
protected:
    BoundComponents() {
        config.Dictionary(kGoods, "Товары")
            .Text("Имя", 8)
            .Key()
            .Integer("Единица")
            .Integer("Проверен")
            .DateTime("Дата")
            .Text("Фото", 20);
        config.Dictionary(kUnits, "Единицы").Integer("Код").Key().Text("Имя", 8);
        form.Edit(kName).Bind(kGoods, 0).DefaultText("новый").On("ПриИзменении", {Trace("typed")});
        form.List(kUnit).Bind(kGoods, 1).Items(kUnits, 1, 0).DefaultIndex(0);
        form.CheckBox(kChecked, "Проверен").Bind(kGoods, 2).Checked();
        form.DateTime(kDate).Bind(kGoods, 3).DefaultDate(36526);
        form.Picture(kPhoto).Bind(kGoods, 4).Set(kPictureSourceTag, {PICTURE_SOURCE_FIELD});
        form.Edit(kNote).DefaultText("заметка");
        form.Table(kTable, kGoods, {{"Имя", 0}})
            .At(0, 232, 240, 88)
            .On("ПриИзменении", {Trace(Component(kName))})
            .On("ПриДвойномЩелчке", {Trace("twice")});
    }

    void StartWithRecords() {
        Start(config);
        AddRecords(kUnits, {{"10", "кг"}, {"20", "шт"}, {"30", "шт"}});
        AddRecords(kGoods, {{"Чай", "10", "0", "01.02.2003", "\\tea.bmp"},
                            {"Мёд", "30", "1", "04.05.2006", ""}});
    }

    QString Card() const {
        QStringList texts;
        for (const int id : {kName, kUnit, kChecked, kDate, kNote})
            texts << View().GetComponentText(id);
        return texts.join(u'|');
    }

    CTableWnd& Table() const { return dynamic_cast<CTableWnd&>(Control(kTable)); }

    void TapRow(int row, bool twice = false) {
        const QPoint point = Table().GetRowRect(row).center();
        if (twice)
            QTest::mouseDClick(Table().viewport(), Qt::LeftButton, {}, point);
        else
            QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, point);
        Settle();
    }

    static constexpr int kPictureSourceTag = 12073;
    const int refresh = AddList({{"ФормаОбновить", -1}});
};

TEST_F(BoundComponents, FollowTheRecordOrTheirDefaultsWithoutRaisingChanges) {
    const int clearGoods = AddList({{"ФормаОчистить", kGoods}});
    const int clearAll = AddList({{"ФормаОчистить", -1}});
    const int refreshUnits = AddList({{"ФормаОбновить", kUnits}});
    StartWithRecords();

    EXPECT_EQ(RunList(refresh), "");
    EXPECT_EQ(Card(), "Мёд|30|1|04.05.2006|") << "Two units have this name";
    EXPECT_EQ(Table().GetRowTexts(Table().GetSelection()), Row{"Мёд"});

    EXPECT_EQ(RunList(clearGoods), "");
    EXPECT_EQ(Card(), "новый|10|1|01.01.2000|");
    RunList(clearAll);
    EXPECT_EQ(Text(kNote), "заметка");

    ASSERT_EQ(View().GetDatabase()->MoveFirst(kUnits), RESULT_OK);
    ASSERT_EQ(View().GetDatabase()->DeleteRecord(kUnits), RESULT_OK);
    RunList(refreshUnits);
    EXPECT_EQ(Card(), "новый||1|01.01.2000|заметка");
    EXPECT_EQ(Text(kUnit), "");
}

TEST_F(BoundComponents, ARowThatIsPickedBecomesTheCurrentRecord) {
    folder.Write(u"\\tea.bmp", Bitmap(2, 2, 0x00FF00));
    const int reset = AddList({{"ЗаписьСбросить", kGoods}, {"ФормаОбновить", kGoods}});
    StartWithRecords();
    RunList(refresh);
    const int tea = 1 - Table().GetSelection();

    TapRow(tea);
    EXPECT_EQ(TakeTraces(), "Чай");
    EXPECT_EQ(Card(), "Чай|10|0|01.02.2003|");
    EXPECT_FALSE(View().FindComponent(kPhoto)->GetFilePicture().IsEmpty());
    TapRow(tea, /*twice=*/true);
    EXPECT_EQ(TakeTraces(), "twice");

    RunList(reset);
    EXPECT_EQ(Table().GetSelection(), -1);
    TapRow(0);
    EXPECT_EQ(TakeTraces(), Table().GetRowTexts(0).value(0));
}

TEST_F(BoundComponents, StandStillWhileRefreshingIsForbidden) {
    const int forbid = AddList({{"ЗапретитьОбновление"}, {"ЗаписьУдалить", kGoods}});
    StartWithRecords();
    RunList(refresh);

    RunList(forbid);
    EXPECT_EQ(Text(kName), "Мёд");
    EXPECT_EQ(Table().GetItemCount(), 2);
    TapRow(1 - Table().GetSelection());
    EXPECT_EQ(Answer(), "Обновление запрещено");
    EXPECT_EQ(TakeTraces(), "#-617");

    RunList(refresh);
    EXPECT_EQ(Text(kName), "Чай");
    EXPECT_EQ(Table().GetItemCount(), 1);
}

TEST_F(BoundComponents, AreClearedAndFilledWhenTheirFormOpens) {
    form.ClearOnOpen().Focus(kName);
    const int reopen = AddList({{"ФормаОткрыть", kForm}});
    StartWithRecords();
    Type("x");
    EXPECT_EQ(Text(kName), "x") << "The default is there to be typed over";

    EXPECT_EQ(RunList(reopen), "typed");
    EXPECT_EQ(Card(), "новый|10|1|01.01.2000|заметка");
    EXPECT_EQ(Table().GetItemCount(), 2);
    Click(kUnit);
    Screenshot("bound_components");
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(Text(kUnit), "шт");
}

} // namespace
} // namespace ks::test
