#include "forms/paint_pacer.h"
#include "forms/table/table_wnd.h"
#include "script/model/command.h"
#include "tests/forms/form_fixture.h"
#include "tests/forms/goods_table.h"

namespace ks::test {
namespace {

Posted Selected(int row) {
    return {WM_KS_TABLE_SELECT, 0, row};
}

/// Under its frame and header the table has room for 9 rows and a half.
class Table : public FormTest {
protected:
    void OpenWith(int records, const QString& quantityFormat = {}) {
        database = MakeGoods(records);
        host.database = database.get();
        BindToGoods(properties, quantityFormat);
        form->CreateWnd(host, ShowMode::Modeless);
        View().SetItemCount(records);
        View().SetSelection(initialSelection);
        Open();
    }

    void OnRowDraw(decltype(host.onRowDraw) script) {
        Component(0)
            .FindEventHandlers(EventKind::RowDraw)
            ->AddCommand(*CreateCommand(COMMAND_PROCESS_EVENTS));
        host.onRowDraw = std::move(script);
    }

    CTableWnd& View() { return Control<CTableWnd>(0); }

    /// Has the open table read its rows again as an event's list ends; answers how many rows it
    /// read at the paint that ends the list, and checks that it reads them once in all.
    int ReadAtTheListsPaint() {
        Screen();
        const int before = host.rowsRead;
        View().Reload();
        // The rest of what the list changed, and its end.
        paints::Request(*form->GetWindow());
        paints::Flush();
        const int read = host.rowsRead - before;
        platform::PumpMessages();
        EXPECT_EQ(host.rowsRead - before, 10) << "The rows were not read once";
        return read;
    }
    QString Row(int row) {
        platform::PumpMessages();
        return View().GetRowTexts(row).join(u';');
    }
    /// A point without text in the nth visible row.
    static QPoint At(int line) { return {45, 61 + 20 * line}; }

    std::unique_ptr<CDictDatabase> database;
    ComponentProperties& properties = Add(ComponentType::Table, {0, 30, 240, 212});
    int initialSelection = -1;
};

TEST_F(Table, ReadsOnlyTheRowsInViewAndAgainOnEveryReload) {
    initialSelection = 500;
    OpenWith(1000, u"%d шт"_s);
    EXPECT_EQ(View().GetTopRow(), 492);
    EXPECT_EQ(Row(500), u"c500;Товар 500;500 шт");
    EXPECT_EQ(host.rowsRead, 10);
    Screen();
    EXPECT_EQ(host.rowsRead, 10);

    ASSERT_EQ(database->SetFieldForFiltered(kGoodsDictionary, 0, "new"), RESULT_OK);
    View().SetItemCount(1000);
    View().SetSelection(500);
    View().Reload();
    EXPECT_EQ(Row(500), u"new;Товар 500;500 шт");
    EXPECT_EQ(host.rowsRead, 20);
    EXPECT_THAT(Actions(), IsEmpty());

    View().SetItemCount(2);
    EXPECT_EQ(Row(0), u"new;Товар 0;0 шт");
    EXPECT_EQ(View().GetSelection(), -1);
}

TEST_F(Table, AWideTableScrollsSidewaysWithItsHeaderAndKeepsTheLastRowWhole) {
    properties.width = 100;
    properties.height = 202;
    initialSelection = 19;
    OpenWith(20);
    const QRect viewport = View().viewport()->rect();
    EXPECT_LE(View().GetRowRect(19).bottom(), viewport.bottom());
    EXPECT_GT(View().GetRowRect(20).bottom(), viewport.bottom());

    Focus(0);
    for (int press = 0; press < 30; ++press)
        PressKey(VK_RIGHT);
    EXPECT_EQ(View().GetRowRect(19).right(), viewport.right());
    EXPECT_EQ(ScreenAt({1 + viewport.right() - 69, 32}), kBlack);
}

TEST_F(Table, AnUnfitFormatAndAFailedReadShowPlainWords) {
    OpenWith(3, u"%s"_s);
    EXPECT_EQ(Row(2), u"c2;Товар 2;2");
    host.readFailure = RESULT_DATABASE_LOCKED;
    View().Reload();
    EXPECT_EQ(Row(2), u"Занят;Занят;Занят");
    host.readFailure = RESULT_NO_SUCH_DICTIONARY;
    View().Reload();
    EXPECT_EQ(Row(2), u"Ошибка;Ошибка;Ошибка");
}

TEST_F(Table, KeysReportEveryMoveOfTheSelection) {
    OpenWith(100);
    Focus(0);
    for (const int32_t key : {VK_DOWN, VK_UP, VK_NEXT, VK_END, VK_DOWN, VK_PRIOR, VK_HOME})
        PressKey(key);
    EXPECT_THAT(Actions(),
                ElementsAre(Selected(0), Selected(9), Selected(99), Selected(90), Selected(0)));
}

TEST_F(Table, TheStylusReportsOnceWhenItLifts) {
    OpenWith(5);
    StylusDown(At(0));
    StylusTo(At(1));
    StylusTo(At(3));
    EXPECT_EQ(ScreenAt(At(3)), platform::SystemColor(COLOR_HIGHLIGHT));
    EXPECT_THAT(Actions(), IsEmpty());
    StylusUp(At(3));
    EXPECT_THAT(Actions(), ElementsAre(Selected(3)));

    Tap(At(3));
    DoubleTap(At(6));
    DoubleTap({20, 40});
    EXPECT_THAT(Actions(), IsEmpty());
    EXPECT_EQ(View().GetSelection(), 3);
    DoubleTap(At(1));
    EXPECT_THAT(Actions(), ElementsAre(Selected(1), Posted{WM_KS_COMPONENT_DBLCLICK, 0, 1}));

    host.setFocus();
    EXPECT_EQ(ScreenAt(At(1)), platform::SystemColor(COLOR_BTNFACE));
}

TEST_F(Table, DraggingAHeaderBorderResizesTheWindowsOwnColumns) {
    OpenWith(5);
    const auto widths = [](const CTableModel& model) {
        const auto& columns = model.GetBlocks()[0].lines[0].columns;
        return std::vector{columns[0].width, columns[1].width, columns[2].width};
    };
    const auto drag = [this](int from, int to) {
        StylusDown({from, 40});
        StylusTo({to, 40});
        StylusUp({to, 40});
    };
    drag(30, 10);
    drag(52, -48);
    EXPECT_THAT(widths(View().GetModel()), ElementsAre(20, 90, 70));
    EXPECT_THAT(widths(properties.tableModel), ElementsAre(50, 60, 70));
    EXPECT_EQ(BoundsOf(Screen(), kWhite), QRect(1, 51, 176, 99));
    drag(178, 198);
    EXPECT_EQ(BoundsOf(Screen(), kWhite), QRect(1, 51, 196, 99));
    EXPECT_THAT(Actions(), IsEmpty());
}

TEST_F(Table, OnlyASingleLineOrAMeasuredWrapMovesDownInItsCell) {
    // One line of blue text in cells 41 high: left at the top, centred by the format, or centred by
    // measuring the wrapped text.
    constexpr uint32_t kFormats[] = {DT_RIGHT | DT_VCENTER, DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                                     DT_RIGHT | DT_VCENTER | DT_WORDBREAK};
    for (const uint32_t format : kFormats) {
        properties.tableModel.AddColumn({.field = 2,
                                         .placement = PLACEMENT_SAME_LINE,
                                         .width = 70,
                                         .bodyHeight = 41,
                                         .alignment = format,
                                         .bodyBackColor = kWhite,
                                         .bodyStyle = {.color = kBlue}});
    }
    properties.showHeader = false;
    database = MakeGoods(1);
    host.database = database.get();
    properties.dictionary = kGoodsDictionary;
    Open();
    View().SetItemCount(1);
    const QImage screen = Screen();
    const QPoint row = View().viewport()->mapTo(&host, QPoint(0, 0));
    for (int column = 0; column < 3; ++column) {
        // Inside the borders; the glyphs are smoothed, so any colour but the white counts.
        const QRect cell(row.x() + 69 * column, row.y(), 68, 39);
        QRect ink;
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                if (ColorAt(screen, cell.topLeft() + QPoint(x, y)) != kWhite)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(ink.isEmpty()) << column;
        if (column == 0)
            EXPECT_LT(ink.top(), 8);
        else
            EXPECT_NEAR(ink.center().y(), cell.height() / 2, 2) << column;
    }
}

TEST_F(Table, TheHeaderLeavesTheFocusWhereItIs) {
    initialSelection = 1;
    Add(ComponentType::Edit, {0, 250, 100, 24});
    OpenWith(5);
    Focus(1);
    FocusMessages();
    Tap({80, 40});
    StylusDown({52, 40});
    StylusTo({72, 40});
    StylusUp({72, 40});
    EXPECT_EQ(View().GetModel().GetBlocks()[0].lines[0].columns[0].width, 70);
    EXPECT_EQ(FocusedId(), 1);
    EXPECT_THAT(FocusMessages(), IsEmpty());
    EXPECT_EQ(ScreenAt(At(1)), platform::SystemColor(COLOR_BTNFACE));

    Tap(At(2));
    EXPECT_EQ(FocusedId(), 0);
    EXPECT_THAT(FocusMessages(), ElementsAre(Posted{WM_KS_COMPONENT_LEAVE, 1, 0},
                                             Posted{WM_KS_COMPONENT_ENTER, 0, kFormId}));
    EXPECT_EQ(ScreenAt(At(2)), platform::SystemColor(COLOR_HIGHLIGHT));
}

TEST_F(Table, APressOnItsRowsFrameOrScrollBarFocusesIt) {
    Add(ComponentType::Edit, {0, 250, 100, 24});
    OpenWith(100);
    const QPoint points[] = {At(2), {232, 120}, {232, 235}, {0, 120}, {100, 241}};
    for (const QPoint& point : points) {
        Focus(1);
        FocusMessages();
        Tap(point);
        EXPECT_EQ(FocusedId(), 0) << point.x() << ',' << point.y();
        EXPECT_THAT(FocusMessages(), ElementsAre(Posted{WM_KS_COMPONENT_LEAVE, 1, 0},
                                                 Posted{WM_KS_COMPONENT_ENTER, 0, kFormId}));
    }
}

TEST_F(Table, TheRowEventChangesOnlyItsOwnRow) {
    OnRowDraw([](int row, CStringListValue& shown, CStringArrayValue& record, CTableStyle& style) {
        shown.SetAt(0, shown.GetAt(0) + u'/' + record.GetAt(2));
        if (row == 1)
            style.bodyBackColor = kYellow;
        if (row == 3)
            shown.SetAt(1, QString(300, u'x'));
    });
    OpenWith(4);
    EXPECT_EQ(BoundsOf(Screen(), kYellow), QRect(1, 71, 176, 19));
    View().Reload();
    EXPECT_EQ(Row(2), u"c2/2;Товар 2;2");
    EXPECT_EQ(View().GetRowTexts(3)[1].size(), 255);

    host.readFailure = RESULT_DATABASE_LOCKED;
    View().Reload();
    EXPECT_EQ(Row(2), u"Занят/;Занят;Занят");
}

TEST_F(Table, RowsReadAgainShowInThePaintThatEndsTheList) {
    OpenWith(100);
    EXPECT_EQ(ReadAtTheListsPaint(), 10);
}

TEST_F(Table, RowsThatTheRowEventDrawsAreReadAfterTheList) {
    OnRowDraw([](int, auto&...) {});
    OpenWith(100);
    EXPECT_EQ(ReadAtTheListsPaint(), 0);
}

TEST_F(Table, TheRowEventMayRunALoopReloadOrDestroyTheTable) {
    std::vector<int> drawn;
    bool destroys = false;
    OnRowDraw([&](int row, auto&...) {
        drawn.push_back(row);
        View().Reload();
        if (destroys)
            form->Close();
        Screen();
    });
    OpenWith(3);
    EXPECT_THAT(drawn, ElementsAre(0, 1, 2));

    destroys = true;
    View().Reload();
    platform::PumpMessages();
    EXPECT_THAT(drawn, ElementsAre(0, 1, 2, 0));
    EXPECT_THAT(host.findChildren<QWidget*>(), IsEmpty());
}

} // namespace
} // namespace ks::test
