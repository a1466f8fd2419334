#include "forms/brush_table.h"
#include "forms/controls/check_box_wnd.h"
#include "forms/controls/edit_wnd.h"
#include "tests/forms/form_fixture.h"

namespace ks::test {
namespace {

using enum ComponentType;

class Form : public FormTest {
protected:
    std::vector<int> Visits(int32_t key, int presses) {
        std::vector<int> ids;
        while (presses-- > 0) {
            PressKey(key);
            ids.push_back(FocusedId());
        }
        return ids;
    }
};

TEST_F(Form, TabFollowsTheTabIndexesAndSkipsWhatCannotTakeTheFocus) {
    for (const int tabIndex : {5, 2, 9, 3, 4, -1, 7})
        Add(Button).tabIndex = tabIndex;
    Add(Label).tabIndex = 8;
    Component(3).Properties().visible = false;
    Component(4).Properties().enabled = false;
    Component(6).Properties().tabStop = false;
    Open();

    EXPECT_THAT(Visits(VK_TAB, 4), ElementsAre(1, 0, 2, 1));
    KeyDown(VK_SHIFT);
    EXPECT_THAT(Visits(VK_TAB, 2), ElementsAre(2, 0));
    KeyUp(VK_SHIFT);
    EXPECT_THAT(Visits(VK_DOWN, 2), ElementsAre(6, 2));
    EXPECT_THAT(Visits(VK_LEFT, 2), ElementsAre(6, 0));
}

TEST_F(Form, TabSelectsAnEditsTextAndArrowsStayInside) {
    Add(Edit);
    Add(Edit);
    Open();
    Control<CEditWnd>(1).SetText(u"12"_s);

    EXPECT_THAT(Visits(VK_TAB, 2), ElementsAre(0, 1));
    EXPECT_THAT(FocusMessages(), ElementsAre(Posted{WM_KS_COMPONENT_ENTER, 0, kFormId},
                                             Posted{WM_KS_COMPONENT_LEAVE, 0},
                                             Posted{WM_KS_COMPONENT_ENTER, 1, kFormId}));
    PressKey('5');
    EXPECT_EQ(Control<CEditWnd>(1).GetText(), u"5");
    EXPECT_THAT(Visits(VK_UP, 1), ElementsAre(1));
}

TEST_F(Form, EnterActsByTheFocusedComponentsType) {
    Add(Edit);
    Add(Edit).inputKind = INPUT_READ_ONLY;
    Add(Edit).singleLine = false;
    Add(CheckBox);
    Add(List);
    Add(Table);
    Add(Button);
    Open();
    const auto enterOn = [this](int id) {
        Focus(id);
        PressKey(VK_RETURN);
        return Actions();
    };

    EXPECT_THAT(enterOn(0), ElementsAre(Posted{WM_KS_ENTER_KEY, 0, 0}));
    EXPECT_THAT(enterOn(1), IsEmpty());
    EXPECT_THAT(enterOn(2), ElementsAre(Posted{WM_KS_EDIT_CHANGED, 2}));
    EXPECT_EQ(Control<CEditWnd>(2).GetText(), u"\r\n");
    EXPECT_THAT(enterOn(3), ElementsAre(Posted{WM_KS_CHECK_CHANGED, 3}));
    EXPECT_EQ(Control<CCheckBoxWnd>(3).GetCheckText(), u"1");
    // The release lands in the table, and must not carry the focus further.
    EXPECT_THAT(enterOn(4), IsEmpty());
    EXPECT_EQ(FocusedId(), 5);
    EXPECT_THAT(enterOn(5), IsEmpty());
    EXPECT_EQ(FocusedId(), 6);
}

TEST_F(Form, AControlThatBecomesUnavailableEntersNoOther) {
    Add(Button);
    Add(Button);
    Add(Button);
    Open();
    Focus(0);
    Component(0).SetEnabled(false);
    EXPECT_TRUE(form->GetWindow()->hasFocus());
    EXPECT_FALSE(Control(0).SetFocus());
    Focus(1);
    Component(1).SetVisible(false);
    EXPECT_TRUE(form->GetWindow()->hasFocus());
    EXPECT_THAT(FocusMessages(), ElementsAre(Posted{WM_KS_COMPONENT_ENTER, 0, kFormId},
                                             Posted{WM_KS_COMPONENT_ENTER, 1, kFormId}));
}

TEST_F(Form, FocusGivenBeforeShowingStaysAndComesBackOnRequest) {
    Add(Edit);
    Add(Button);
    form->CreateWnd(host, ShowMode::Modeless);
    Focus(1);
    Open();
    EXPECT_TRUE(Control(1).Widget().hasFocus());

    host.setFocus();
    platform::PostMessage(form->GetWindow()->Handle(), WM_KS_FORM_FOCUS);
    platform::PumpMessages();
    EXPECT_TRUE(Control(1).Widget().hasFocus());
}

TEST_F(Form, ControlsOfAFormThatWasLeftPostNothing) {
    Add(Edit);
    Open();
    Focus(0);
    FocusMessages();
    CForm next;
    host.currentForm = &next;
    form->Hide();
    EXPECT_THAT(FocusMessages(), IsEmpty());
}

TEST_F(Form, HidingKeepsTheControlsAndClosingMakesThemAnew) {
    Add(Edit);
    Add(Label);
    Open();
    Control<CEditWnd>(0).SetText(u"kept"_s);
    form->Hide();
    form->Show(host, ShowMode::Last);
    EXPECT_EQ(Control<CEditWnd>(0).GetText(), u"kept");

    form->Close();
    EXPECT_FALSE(Component(0).GetControl() || Component(1).HasWindow());
    Open();
    EXPECT_EQ(Control<CEditWnd>(0).GetText(), u"");
    EXPECT_EQ(host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(Form, AModalRunEndsWithItsFormAndLeavesWaitingMessagesToTheOpener) {
    Add(Button);
    host.onModalInit = [this] {
        Control(0).SetFocus();
        KeyDown(VK_RETURN);
        return true;
    };
    host.onAction = [this] {
        if (host.actions.size() > 1)
            return;
        EXPECT_TRUE(form->IsModal() && form->GetWindow()->isVisible());
        form->Show(host, ShowMode::Modal);
        form->Show(host, ShowMode::Modeless);
        EXPECT_TRUE(form->IsModal());
        form->Close();
        platform::PostMessage(host.Handle(), WM_KS_SCAN_DATA);
    };
    form->Show(host, ShowMode::Modal);

    EXPECT_FALSE(form->GetWindow() || form->IsShown());
    EXPECT_EQ(host.actions.size(), 1u);
    EXPECT_THAT(Actions(), ElementsAre(Posted{WM_KS_COMPONENT_CLICK, 0}, Posted{WM_KS_SCAN_DATA}));
}

TEST_F(Form, AModalRunCanEndAsItStartsOrByTheFormsDestruction) {
    Add(Edit);
    host.onModalInit = [] { return false; };
    form->Show(host, ShowMode::Modal);
    EXPECT_FALSE(form->GetWindow() || form->IsShown());

    host.onModalInit = [this] { return form->Close(), true; };
    form->Show(host, ShowMode::Modal);
    EXPECT_FALSE(form->GetWindow());

    host.onModalInit = [this] {
        platform::PostTask(host.Handle(), [this] { form.reset(); });
        return true;
    };
    form->Show(host, ShowMode::Modal);
    platform::PumpMessages();
    EXPECT_THAT(host.findChildren<QWidget*>(), IsEmpty());
}

TEST_F(Form, PaintsItsBandAndLabelsAsConfigured) {
    form->Properties().backColor = kGreen;
    Add(Label, {10, 40, 50, 20}).backColor = kRed;
    Add(Label, {0, 30, 100, 100}).backColor = kTransparentColor;
    ComponentProperties& hidden = Add(Label, {100, 200, 50, 20});
    hidden.backColor = kYellow;
    hidden.visible = false;
    Open();

    const QImage screen = Screen();
    EXPECT_EQ(BoundsOf(screen, platform::SystemColor(COLOR_ACTIVECAPTION)), QRect(0, 0, 240, 19));
    EXPECT_EQ(BoundsOf(screen, kBlack), QRect(0, 19, 240, 1));
    EXPECT_EQ(BoundsOf(screen, kGreen), QRect(0, 20, 240, 300));
    EXPECT_EQ(BoundsOf(screen, kRed), QRect(10, 40, 50, 20));
    EXPECT_EQ(ColorAt(screen, {5, 35}), kGreen);
    EXPECT_TRUE(BoundsOf(screen, kYellow).isNull());

    Component(0).SetEnabled(false);
    Component(2).SetVisible(true);
    EXPECT_EQ(ScreenAt({10, 40}), kGreen);
    EXPECT_EQ(ScreenAt({100, 200}), kYellow);

    GetBrushTable()[0] = {BrushEntry::StockObject, 3};
    EXPECT_EQ(ScreenAt({0, 0}), Rgb(64, 64, 64));
    GetBrushTable()[0] = {};
}

TEST_F(Form, PicturesArePlacedByTheirFlagsAndCutAtTheComponentsEdges) {
    ComponentProperties& picture = Add(Picture, {20, 40, 40, 40});
    host.storedPictures[1] = SolidBmp({100, 10}, kRed);
    Open();
    Component(0).SetPicture(1);

    const struct {
        bool scale, keepProportions, center;
        QRect covered;
    } cases[] = {
        {false, true, true, {20, 55, 40, 10}}, {false, true, false, {20, 40, 40, 10}},
        {true, true, true, {20, 58, 40, 4}},   {true, true, false, {20, 40, 40, 4}},
        {true, false, true, {20, 40, 40, 40}},
    };
    for (const auto& [scale, keepProportions, center, covered] : cases) {
        picture.scalePicture = scale;
        picture.keepProportions = keepProportions;
        picture.centerOrSpin = center;
        EXPECT_EQ(BoundsOf(Screen(), kRed), covered);
    }

    Component(0).SetEnabled(false);
    EXPECT_EQ(ScreenAt({30, 50}), Rgb(76, 76, 76));
    picture.transparent = true;
    picture.transparentColor = kRed;
    EXPECT_EQ(ScreenAt({30, 50}), form->Properties().backColor);
    host.pictures.RemoveAll();
    EXPECT_EQ(ScreenAt({30, 50}), form->Properties().backColor);
}

TEST_F(Form, AMissingPictureFileGivesTheFallbackOrElseAFramedNotice) {
    ComponentProperties& picture = Add(Picture, {20, 40, 100, 40});
    picture.pictureSource = PICTURE_SOURCE_FILE;
    picture.pictureFile = u"\\red.bmp"_s;
    picture.fallbackPictureId = 1;
    host.files[picture.pictureFile] = SolidBmp({100, 40}, kRed);
    host.pictures.Add(1).Load(SolidBmp({100, 40}, kBlue));
    Open();
    EXPECT_EQ(ScreenAt({20, 40}), kRed);

    Component(0).SetPictureFile(u"\\gone.bmp"_s);
    EXPECT_EQ(ScreenAt({20, 40}), kBlue);

    host.pictures.RemoveAll();
    EXPECT_EQ(BoundsOf(Screen().copy(0, 20, 240, 300), kBlack), QRect(20, 20, 100, 40));
    const QImage inside = Screen().copy(21, 41, 98, 38);
    QImage blank = inside;
    blank.fill(platform::ToQColor(form->Properties().backColor));
    EXPECT_NE(inside, blank);
}

} // namespace
} // namespace ks::test
