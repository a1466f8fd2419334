#include "forms/controls/combo_list_wnd.h"
#include "forms/controls/combo_wnd.h"
#include "tests/forms/form_fixture.h"

#include <QClipboard>

namespace ks::test {
namespace {

constexpr Posted kChanged{WM_KS_LIST_CHANGED, 0};

class DropDown : public FormTest {
protected:
    static constexpr QPoint kField{20, 40};
    static constexpr QPoint kDropButton{120, 40};

    void OpenWith(int rows) {
        Open();
        Combo().SetItemCount(rows);
        Focus(0);
    }

    CComboWnd& Combo() { return Control<CComboWnd>(0); }
    CComboListWnd& List() {
        return dynamic_cast<CComboListWnd&>(*host.findChild<QAbstractScrollArea*>());
    }
    void TapRow(int row) { Tap(List().viewport()->mapTo(&host, List().GetRowRect(row).center())); }

    ComponentProperties& list = Add(ComponentType::List);
};

TEST_F(DropDown, ArrowsStepThroughTheClosedList) {
    OpenWith(5);
    PressKey(VK_UP);
    EXPECT_EQ(Combo().GetCurSel(), 0);
    EXPECT_THAT(Actions(), ElementsAre(kChanged));

    Combo().SetCurSel(3);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    EXPECT_EQ(Combo().GetText(), u"Строка 4");
    EXPECT_THAT(Actions(), ElementsAre(kChanged));
}

TEST_F(DropDown, TapsPickARowOrCloseTheList) {
    list.listRows = 4;
    Add(ComponentType::Button, {10, 200, 100, 30});
    OpenWith(3);
    Tap(kDropButton);
    TapRow(1);
    EXPECT_EQ(Combo().GetText(), u"Строка 1");
    EXPECT_THAT(Actions(), ElementsAre(kChanged));

    Tap(kField);
    TapRow(1);
    EXPECT_FALSE(Combo().IsOpen());
    Tap(kField);
    PressKey(VK_DOWN);
    Tap({20, 210});
    EXPECT_FALSE(Combo().IsOpen());
    EXPECT_EQ(Combo().GetCurSel(), 1);
    EXPECT_THAT(Actions(), IsEmpty());

    Tap(kField);
    TapRow(3);
    EXPECT_TRUE(Combo().IsOpen());
    PressKey(VK_RETURN);
    EXPECT_EQ(Combo().GetCurSel(), -1);
    EXPECT_EQ(Combo().GetText(), u"Строка 1");
    EXPECT_THAT(Actions(), ElementsAre(kChanged));
    EXPECT_THAT(FocusMessages(), ElementsAre(Posted{WM_KS_COMPONENT_ENTER, 0, kFormId}));
}

TEST_F(DropDown, WithNoCurrentRowItOpensOnTheFirst) {
    const std::pair<std::vector<int>, QString> cases[] = {{{}, u"Строка 0"_s},
                                                          {{VK_DOWN}, u"Строка 1"_s}};
    for (const auto& [keys, text] : cases) {
        OpenWith(5);
        Tap(kDropButton);
        EXPECT_EQ(List().GetSelection(), 0);
        for (const int key : keys)
            PressKey(key);
        PressKey(VK_RETURN);
        EXPECT_FALSE(Combo().IsOpen());
        EXPECT_EQ(Combo().GetText(), text);
        EXPECT_THAT(Actions(), ElementsAre(kChanged));
        form->Close();
    }
}

TEST_F(DropDown, WhereDownOpensItTheKeysPickInTheOpenList) {
    host.keepsSoftKeyboard = true;
    Add(ComponentType::Button);
    OpenWith(1'000'000);
    Combo().SetCurSel(500);
    PressKey(VK_DOWN);
    EXPECT_EQ(List().GetSelection(), 500);
    EXPECT_LE(host.rowsRead, 8);
    PressKey(VK_DOWN);
    PressKey(VK_SPACE);
    EXPECT_EQ(Combo().GetText(), u"Строка 501");
    EXPECT_THAT(Actions(), ElementsAre(kChanged));

    host.refreshSuppressed = true;
    host.rowsRead = 0;
    PressKey(VK_DOWN);
    PressKey(VK_END);
    PressKey(VK_TAB);
    EXPECT_EQ(host.rowsRead, 0);
    EXPECT_FALSE(Combo().IsOpen());
    EXPECT_EQ(FocusedId(), 1);
    EXPECT_THAT(Actions(), IsEmpty());
}

TEST_F(DropDown, OpensAboveOnlyWhereThatOverflowsLess) {
    for (const auto& [top, above] : {std::pair{30, false}, {290, true}}) {
        list.top = top;
        OpenWith(5);
        Combo().ShowList(true);
        EXPECT_EQ(List().y(), above ? top - List().height() : top + list.height);
        form->Close();
    }
}

TEST_F(DropDown, OnlyAnUnboundEditableListTakesTypingAndDoesNotReportIt) {
    QApplication::clipboard()->setText(u"x"_s);
    const std::tuple<bool, InputKind, QString> cases[] = {
        {true, INPUT_KEYBOARD, {}}, {false, INPUT_SCAN, {}}, {false, INPUT_KEYBOARD, u"7x"_s}};
    for (const auto& [bound, kind, text] : cases) {
        list.boundList = bound;
        list.inputKind = kind;
        OpenWith(5);
        PressKey('7');
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &paste);
        EXPECT_EQ(Combo().GetText(), text);
        form->Close();
    }
    EXPECT_THAT(Actions(), IsEmpty());
}

} // namespace
} // namespace ks::test
