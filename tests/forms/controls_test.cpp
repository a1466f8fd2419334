#include "forms/controls/button_wnd.h"
#include "forms/controls/check_box_wnd.h"
#include "forms/controls/date_time_wnd.h"
#include "forms/controls/edit_wnd.h"
#include "forms/pictures/placement.h"
#include "platform/ui/drawing.h"
#include "tests/forms/form_fixture.h"

#include <QCalendarWidget>
#include <QLineEdit>

namespace ks::test {
namespace {

using enum ComponentType;
using EditField = FormTest;
using PushButton = FormTest;
using Check = FormTest;
using DateField = FormTest;

constexpr Posted kEdited{WM_KS_EDIT_CHANGED, 0};
constexpr Posted kClicked{WM_KS_COMPONENT_CLICK, 0};
constexpr QPoint kInside{20, 40};
constexpr QPoint kOutside{200, 200};

TEST_F(EditField, OnlyTheUsersChangesAreReported) {
    Add(Edit);
    Add(Edit).singleLine = false;
    Open();
    for (const int id : {0, 1}) {
        const QString text = id == 0 ? u"46\x1D"
                                       "0"_s
                                     : u"a\u00A0b\r\nc"_s;
        Control<CEditWnd>(id).SetText(text);
        Control<CEditWnd>(id).SetText(text);
        Focus(id);
        EXPECT_EQ(Control<CEditWnd>(id).GetText(), text);
        EXPECT_THAT(Actions(), IsEmpty());
        PressKey('7');
        EXPECT_THAT(Actions(), ElementsAre(Posted{WM_KS_EDIT_CHANGED, WParam(id)}));
    }
}

TEST_F(EditField, TheProgramsWriteOfTheSameTextLeavesNothingSelectedAndTheStartInView) {
    Add(Edit);
    Add(Edit);
    Open();
    CEditWnd& edit = Control<CEditWnd>(0);
    QLineEdit& line = *edit.findChild<QLineEdit*>();
    const QString text(60, u'8');
    for (const bool typedBefore : {false, true}) {
        edit.SetText(text);
        Focus(0);
        if (typedBefore) {
            PressKey('7');
            PressKey(VK_BACK);
        }
        edit.SelectAll();
        edit.SetText(text);
        EXPECT_FALSE(edit.HasSelection());
        EXPECT_EQ(line.cursorPosition(), text.size()) << "Where the user types on";
        EXPECT_EQ(line.isUndoAvailable(), false);

        Focus(1);
        edit.SetText(text);
        EXPECT_EQ(line.cursorPosition(), 0);
    }
}

TEST_F(EditField, AHiddenEditTakesTheProgramsWritesAndLaysOutOnlyTheLastOneAsItShows) {
    Add(Edit).visible = false;
    Open();
    CEditWnd& edit = Control<CEditWnd>(0);
    QLineEdit& line = *edit.findChild<QLineEdit*>();
    int layouts = 0;
    QObject::connect(&line, &QLineEdit::textChanged, [&] { ++layouts; });
    for (int write = 0; write < 100; ++write)
        edit.SetText(QString::number(write));
    EXPECT_EQ(edit.GetText(), u"99");
    EXPECT_FALSE(edit.HasSelection());
    EXPECT_EQ(layouts, 0);

    edit.show();
    EXPECT_EQ(line.text(), u"99");
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(line.cursorPosition(), 0);
}

TEST_F(EditField, TheInputKindDecidesWhetherItCanBeTypedInto) {
    const struct {
        InputKind kind;
        bool deviceAllowsTyping, accepts;
    } cases[] = {
        {INPUT_KEYBOARD, false, true},  {INPUT_SCAN, false, false},
        {INPUT_SCAN, true, true},       {INPUT_SCAN_OR_KEYBOARD, false, true},
        {INPUT_READ_ONLY, true, false}, {INPUT_PASSWORD, false, true},
    };
    ComponentProperties& edit = Add(Edit);
    for (const auto& [kind, deviceAllowsTyping, accepts] : cases) {
        edit.inputKind = kind;
        edit.singleLine = kind != INPUT_PASSWORD;
        host.allowsTypingInScanFields = deviceAllowsTyping;
        Open();
        Focus(0);
        PressKey('7');
        EXPECT_EQ(Control<CEditWnd>(0).GetText(), accepts ? u"7" : u"") << int(kind);
        EXPECT_EQ(host.findChild<QLineEdit*>()->displayText() == u"7",
                  accepts && kind != INPUT_PASSWORD);
        form->Close();
    }
}

TEST_F(EditField, ComesBackFromABoxAsItWasAndRenewsTheScanner) {
    Add(Edit).inputKind = INPUT_SCAN_OR_KEYBOARD;
    Open();
    Control<CEditWnd>(0).SetText(u"100"_s);
    PressKey(VK_TAB);
    FocusMessages();

    host.setFocus();
    Control(0).SetFocus();
    EXPECT_THAT(FocusMessages(), ElementsAre(Posted{WM_KS_COMPONENT_LEAVE, 0},
                                             Posted{WM_KS_SETFOCUS_NOTIFY, 0, kFormId}));
    EXPECT_EQ(host.scannerUpdates, 1);
    PressKey('5');
    EXPECT_EQ(Control<CEditWnd>(0).GetText(), u"5");
    EXPECT_THAT(Actions(), ElementsAre(kEdited));
}

TEST_F(EditField, HasTheComponentsColours) {
    for (const ColorRef disabledColor : {kRed, Rgb(198, 198, 198)}) {
        ComponentProperties& edit = Add(Edit);
        edit.backColor = kYellow;
        edit.disabledBackColor = disabledColor;
        edit.singleLine = disabledColor == kRed;
    }
    Open();
    EXPECT_EQ(BoundsOf(Screen(), kYellow), QRect(11, 31, 118, 52));
    Component(0).SetEnabled(false);
    Component(1).SetEnabled(false);
    EXPECT_EQ(ScreenAt({50, 40}), kRed);
    EXPECT_EQ(ScreenAt({50, 70}), kWhite);
}

TEST_F(PushButton, ATapCountsOnlyWhenItEndsOnTheButton) {
    ComponentProperties& button = Add(Button);
    button.backColor = kYellow;
    button.textStyle.color = kBlue;
    Open();

    StylusDown(kInside);
    EXPECT_EQ(ScreenAt(kInside), kBlue);
    StylusTo(kOutside);
    EXPECT_EQ(BoundsOf(Screen(), kYellow), QRect(12, 32, 116, 20));
    StylusUp(kOutside);
    EXPECT_THAT(Actions(), IsEmpty());

    StylusDown(kInside);
    StylusTo(kOutside);
    StylusTo(kInside);
    StylusUp(kInside);
    EXPECT_THAT(Actions(), ElementsAre(kClicked));
    DoubleTap(kInside);
    EXPECT_THAT(Actions(), ElementsAre(kClicked, kClicked));
    EXPECT_THAT(FocusMessages(), ElementsAre(Posted{WM_KS_COMPONENT_ENTER, 0, kFormId}));
}

TEST_F(PushButton, KeysClickOnceAndADisabledButtonNever) {
    Add(Button);
    Open();
    Focus(0);
    KeyDown(VK_SPACE);
    PressKey(VK_RETURN);
    KeyUp(VK_SPACE);
    EXPECT_THAT(Actions(), ElementsAre(kClicked));
    PressKey(VK_SPACE);
    EXPECT_THAT(Actions(), ElementsAre(kClicked));
    // Held down, the key repeats as releases and presses.
    for (const auto& [press, repeat] : {std::pair{true, false}, {false, true}, {true, true}})
        QTest::simulateEvent(host.windowHandle(), press, Qt::Key_Space, {}, u" "_s, repeat);
    EXPECT_THAT(Actions(), IsEmpty());
    QTest::simulateEvent(host.windowHandle(), false, Qt::Key_Space, {}, u" "_s, false);
    EXPECT_THAT(Actions(), ElementsAre(kClicked));

    StylusDown(kInside);
    Component(0).SetEnabled(false);
    StylusUp(kInside);
    Tap(kInside);
    PressKey(VK_SPACE);
    PressKey(VK_RETURN);
    platform::PostMessage(Control(0).Handle(), WM_KEYDOWN, VK_RETURN);
    EXPECT_THAT(Actions(), IsEmpty());
}

TEST_F(PushButton, MayDestroyItsOwnForm) {
    Add(Button);
    Open();
    host.onAction = [this] { form.reset(); };
    Tap(kInside);
    Tap(kInside);
    EXPECT_THAT(Actions(), ElementsAre(kClicked));
    EXPECT_THAT(host.findChildren<QWidget*>(), IsEmpty());
}

TEST_F(PushButton, ThePictureHugsTheCaption) {
    const QFont font = CreateFontFromSpec({});
    const QString caption = u"Да"_s;
    const QSize text = platform::MeasureText(caption, DT_SINGLELINE, font, 100);
    const int w = text.width();
    const int h = text.height();
    constexpr uint32_t kMiddle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    constexpr uint32_t kCorner = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;
    const int middleX = (100 - w) / 2 + (w - 20) / 2;
    const int middleY = (80 - h) / 2 + (h - 20) / 2;
    using enum PictureSide;
    const struct {
        PictureSide side;
        uint32_t format;
        QPoint picture;
    } cases[] = {
        {Left, kMiddle, {(76 - w) / 2, middleY}},
        {Right, kMiddle, {80 - (76 - w) / 2, middleY}},
        {Above, kMiddle, {middleX, (56 - h) / 2}},
        {Below, kMiddle, {middleX, 60 - (56 - h) / 2}},
        {Above, DT_CENTER | DT_VCENTER | DT_WORDBREAK, {middleX, (80 - h) / 2 - 24}},
        {Left, kCorner, {76 - w, 60}},
        {Right, 0, {w + 4, (h - 20) / 2}},
    };
    for (const auto& [side, format, picture] : cases) {
        EXPECT_EQ(PlaceCaptionAndPicture(caption, font, {0, 0, 100, 80}, format, {20, 20}, side, 4)
                      .picture,
                  QRect(picture, QSize(20, 20)))
            << int(side) << ' ' << format;
    }

    Add(Button).pictureId = 1;
    host.pictures.Add(1).Load(SolidBmp({16, 16}, kRed));
    Open();
    const QRect drawn = BoundsOf(Screen(), kRed);
    EXPECT_EQ(drawn.size(), QSize(16, 16));
    Component(0).SetEnabled(false);
    EXPECT_EQ(BoundsOf(Screen(), Rgb(76, 76, 76)), drawn);
}

TEST_F(Check, TogglesForTheUserAndSilentlyForTheProgram) {
    Add(CheckBox);
    Open();
    auto& box = Control<CCheckBoxWnd>(0);
    const std::pair<QStringView, QStringView> cases[] = {
        {u"12", u"1"}, {u"", u"0"}, {u" -1x", u"1"}, {u"да", u"0"}, {u"4294967296", u"0"}};
    for (const auto& [written, read] : cases) {
        box.SetCheckText(written);
        EXPECT_EQ(box.GetCheckText(), read);
    }
    EXPECT_THAT(Actions(), IsEmpty());

    Tap({100, 40});
    EXPECT_EQ(box.GetCheckText(), u"1");
    PressKey(VK_SPACE);
    EXPECT_EQ(box.GetCheckText(), u"0");
    EXPECT_THAT(Actions(),
                ElementsAre(Posted{WM_KS_CHECK_CHANGED, 0}, Posted{WM_KS_CHECK_CHANGED, 0}));
}

TEST_F(DateField, ShowsAConfigurationsFormat) {
    EXPECT_EQ(ToPickerFormat(u"dd.mm.yyyy HH:MM"), u"dd.MM.yyyy HH:mm");
    EXPECT_EQ(ToPickerFormat(u"'M'M'minute' n'"), u"'M'm'minute' m'");
    EXPECT_EQ(ToPickerFormat(u"h tt"), u"h AP");

    const std::tuple<int8_t, QString, QString> cases[] = {
        {0, {}, u"29.03.2009"_s},
        {1, {}, u"2:30:09"_s},
        {7, u"dd"_s, u"2:30:09"_s},
        {2, {}, u"29.03.2009"_s},
        {2, u"d mmmm HH:nn"_s, u"29 марта 02:30"_s},
        {2, u"dd za'M'a yy"_s, u"29 zaMa 09"_s},
    };
    ComponentProperties& field = Add(DateTime);
    // An hour that summer time skipped.
    const DateValue moment = ParseDateValue(u"29.03.2009 2:30:09");
    for (const auto& [kind, format, shown] : cases) {
        field.layoutKind = kind;
        field.valueText = format;
        Open();
        auto& control = Control<CDateTimeWnd>(0);
        control.SetTime(0);
        EXPECT_EQ(control.GetTime(), 0);
        control.SetTime(moment);
        EXPECT_EQ(control.text(), shown);
        EXPECT_EQ(control.GetTime(), moment);
        form->Close();
    }
    EXPECT_THAT(Actions(), IsEmpty());
}

/// A black line sets the calendar's button off from the text; a black box frames the spin buttons.
TEST_F(DateField, DrawsBlackLinesAroundItsButtons) {
    Add(DateTime).centerOrSpin = false;
    Add(DateTime);
    Open();
    // Inside the frame, and taller than any digit.
    const auto longBlackColumns = [this](int id) {
        const QImage field = Screen().copy(platform::Shrunk(Component(id).GetRect(), 1));
        std::vector<int> columns;
        for (int x = 0; x < field.width(); ++x) {
            int black = 0;
            for (int y = 0; y < field.height(); ++y)
                black += ColorAt(field, {x, y}) == kBlack ? 1 : 0;
            if (black > field.height() / 2)
                columns.push_back(x);
        }
        return columns;
    };
    const std::vector<int> calendar = longBlackColumns(0);
    ASSERT_EQ(calendar.size(), 1U);
    EXPECT_GT(calendar[0], 80);
    const std::vector<int> spin = longBlackColumns(1);
    ASSERT_EQ(spin.size(), 2U);
    EXPECT_GT(spin[0], 80);
}

TEST_F(DateField, EverySpinStepIsAChange) {
    Add(DateTime);
    Open();
    auto& control = Control<CDateTimeWnd>(0);
    control.SetTime(ParseDateValue(u"05.03.2009 14:07"));
    Focus(0);
    for (int step = 0; step < 3; ++step)
        PressKey(VK_UP);
    EXPECT_THAT(Actions(), ElementsAre(kEdited, kEdited, kEdited));
    EXPECT_EQ(control.GetTime(), ParseDateValue(u"08.03.2009 14:07"));
}

TEST_F(DateField, TheCalendarReportsOnceAndOnlyAnotherDay) {
    Add(DateTime).centerOrSpin = false;
    Open();
    auto& control = Control<CDateTimeWnd>(0);
    control.SetTime(ParseDateValue(u"05.03.2009"));
    const auto useCalendar = [&](std::initializer_list<int32_t> keys) {
        Tap({124, 42});
        EXPECT_TRUE(control.calendarWidget()->isVisible());
        for (const int32_t key : keys)
            PressKey(key);
        EXPECT_FALSE(control.calendarWidget()->isVisible());
        return Actions();
    };

    EXPECT_THAT(useCalendar({VK_RIGHT, VK_LEFT, VK_RETURN}), IsEmpty());
    EXPECT_THAT(useCalendar({VK_ESCAPE}), IsEmpty());
    EXPECT_THAT(useCalendar({VK_RIGHT, VK_RIGHT, VK_RETURN}), ElementsAre(kEdited));
    EXPECT_EQ(control.text(), u"07.03.2009");
    EXPECT_THAT(FocusMessages(), ElementsAre(Posted{WM_KS_COMPONENT_ENTER, 0, kFormId}));
}

} // namespace
} // namespace ks::test
