#include "platform/ui/colors.h"
#include "tests/script/handlers/script_fixture.h"

#include "forms/form_wnd.h"
#include "forms/model/component.h"
#include "forms/model/form.h"
#include "shell/runtime_view.h"

#include <QImage>
#include <QPaintEvent>

#include <functional>

namespace ks::test {
namespace {

using namespace builder;

constexpr uint32_t kBackground = 0xE8EEF8;
constexpr uint32_t kHiddenRed = 0xFF0000;
constexpr uint32_t kStripe = 0x1F7A3A;
constexpr int kGoods = 1;

using FormScreen = Script;

/// Counts the paints of a window that touch one area, and keeps what the area held at the last.
class CPaintWatch : public QObject {
public:
    CPaintWatch(QWidget& window, QRect area, std::function<QString()> shown)
        : m_window(window), m_area(area), m_shown(std::move(shown)) {
        m_window.installEventFilter(this);
    }
    CPaintWatch(const CPaintWatch&) = delete;
    CPaintWatch& operator=(const CPaintWatch&) = delete;
    ~CPaintWatch() override { m_window.removeEventFilter(this); }

    int count = 0;
    QString painted;

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->region().intersects(m_area)) {
            ++count;
            painted = m_shown();
        }
        return false;
    }

private:
    QWidget& m_window;
    QRect m_area;
    std::function<QString()> m_shown;
};

bool HasColor(const QImage& screen, QRect area, uint32_t rgb) {
    const QImage image = screen.copy(area);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == rgb)
                return true;
        }
    }
    return false;
}

/// Every type of component, enabled on the left and disabled on the right: those with a window by
/// the configuration, the label and the picture by the script, as their disabled look comes only
/// from there.
TEST_F(FormScreen, HoldsEveryTypeOfComponentEnabledAndDisabled) {
    config.Dictionary(kGoods, "Товары").Text("Код", 13).Key().Text("Товар", 40).Real("Кол-во", 0);
    config.Picture(1, Bitmap(24, 16, [](int x, int y) {
                       return Color((x + y) % 8 < 4 ? kStripe : 0xF0C020);
                   }));
    form.Background(Color(kBackground));
    for (const bool disabled : {false, true}) {
        const int left = disabled ? 122 : 2;
        const int base = disabled ? 20 : 0;
        std::vector<CComponentBuilder*> added{
            &form.Label(base + 1, disabled ? "Выключено" : "Включено")
                 .At(left, 22, 116, 16)
                 .Background(kNoColor),
            &form.Edit(base + 2).At(left, 40, 116, 22),
            &form.Button(base + 3, "Кнопка").At(left, 66, 116, 24),
            &form.List(base + 4).Items(kGoods, 1).At(left, 94, 116, 22),
            &form.CheckBox(base + 5, "Флажок").At(left, 120, 116, 20).Checked(),
            &form.DateTime(base + 6).DefaultDate(39877.5).At(left, 144, 116, 22),
            &form.Picture(base + 7, 1).At(left, 170, 116, 24),
            &form.Table(base + 8, kGoods, {{"Товар", 1, 70}, {"Кол", 2, 44}})
                 .At(left, 198, 116, 76),
            &form.StatusBar(base + 9)
                 .Add(ClockCell{.look = {.width = 60}})
                 .Add(BatteryCell{.look = {.width = 50}})
                 .At(left, 278, 116, 20),
        };
        if (disabled) {
            for (CComponentBuilder* component : added)
                component->Disabled();
        }
    }
    form.Label(40, "").Background(Color(kHiddenRed)).At(0, 300, 240, 20).Hidden();
    form.ClearOnOpen();
    const int refresh = AddList({{"ФормаОбновить", -1},
                                 {"КомпонентЗаблокировать", 21, "Недоступен"},
                                 {"КомпонентЗаблокировать", 27, "Недоступен"}});
    Start(config);
    AddRecords(kGoods, {{"1", "Молоко", "3"}, {"2", "Хлеб", "1"}});
    RunList(refresh);
    Fill(2, "4600");

    const QImage screen = Screenshot("every_component");
    ASSERT_EQ(screen.size(), QSize(240, 320));
    // The caption band, and what lies behind a label without a colour of its own.
    EXPECT_NE(screen.pixel(1, 18) & 0xFFFFFF, kBackground);
    EXPECT_EQ(screen.pixel(1, 20) & 0xFFFFFF, kBackground);
    EXPECT_EQ(screen.pixel(115, 30) & 0xFFFFFF, kBackground);
    EXPECT_FALSE(HasColor(screen, screen.rect(), kHiddenRed));
    EXPECT_TRUE(HasColor(screen, {2, 170, 116, 24}, kStripe));
    EXPECT_FALSE(HasColor(screen, {122, 170, 116, 24}, kStripe));
    EXPECT_TRUE(
        HasColor(screen, {122, 22, 116, 16},
                 platform::ToQColor(platform::SystemColor(COLOR_GRAYTEXT)).rgb() & 0xFFFFFF));
}

TEST_F(FormScreen, TabFollowsTheTabIndexesAndAnEditReportsOnlyTheUser) {
    enum { kEdit = 1, kFirst, kSecond, kThird, kHidden, kDisabled };
    form.Edit(kEdit)
        .NoTabStop()
        .On("ПриИзменении", {Trace("changed")})
        .On("ПриСканировании", {Trace("entered")});
    form.Button(kFirst, "5").TabIndex(5);
    form.Button(kSecond, "2").TabIndex(2);
    form.Button(kThird, "9").TabIndex(9);
    form.Button(kHidden, "3").TabIndex(3).Hidden();
    form.Button(kDisabled, "4").TabIndex(4).Disabled();
    const int write = AddList({Assign(Component(kEdit), "12"), {"ФокусУстановить", kEdit}});
    Start(config);

    std::vector<int> visited;
    for (int press = 0; press < 4; ++press) {
        Press(Qt::Key_Tab);
        visited.push_back(Focused());
    }
    EXPECT_THAT(visited, testing::ElementsAre(kSecond, kFirst, kThird, kSecond));
    Press(Qt::Key_Up);
    EXPECT_EQ(Focused(), kEdit) << "Arrows reach what Tab skips";

    EXPECT_EQ(RunList(write), "");
    EXPECT_EQ(Text(kEdit), "12");
    Type("3");
    EXPECT_EQ(TakeTraces(), "changed");
    Press(Qt::Key_Return);
    EXPECT_EQ(TakeTraces(), "entered");
    EXPECT_EQ(Text(kEdit), "3") << "The focus selects the text";
}

// The clock stands still here, so the changes of a list never come a frame apart: only what
// waits and the list's end paint them.
TEST_F(FormScreen, AListPaintsItsChangesTogetherAndAllOfThemBeforeAnythingWaits) {
    enum { kCounter = 1, kStep = 2 };
    config.Variable(kStep, "Шаг");
    form.Label(kCounter, "").At(10, 30, 100, 20);
    const int list = AddList({{"Цикл", "От A до B", -1, 1, 1000, Var(kStep)},
                              Assign(Component(kCounter), Var(kStep)),
                              {"КонецЦикла"},
                              {"Сообщение", "Готово"},
                              Assign(Component(kCounter), "после")});
    Start(config);
    const CComponent& label = *View().FindComponent(kCounter);
    CPaintWatch watch(*View().GetCurrentForm()->GetWindow(), label.GetRect(),
                      [&] { return label.Properties().text; });

    EXPECT_EQ(RunList(list), "");
    ASSERT_EQ(OpenBox().value_or(Box{}).text, "Готово");
    EXPECT_EQ(watch.painted, "1000") << "The box opened over an old value";
    EXPECT_LE(watch.count, 3) << "Each change painted by itself";

    Answer();
    EXPECT_EQ(watch.painted, "после") << "The list ended before its last change was painted";
}

TEST_F(FormScreen, EscapeEndsNoForm) {
    enum { kModal = 2, kEdit = 1 };
    config.Form(kModal, "Окно").Edit(kEdit);
    form.Edit(kEdit);
    const int open = AddList({{"ФормаОткрытьМодально", kModal}, Trace("closed")});
    Start(config);
    Press(Qt::Key_Escape);
    EXPECT_EQ(ScreenId(), kForm);

    EXPECT_EQ(RunList(open), "");
    EXPECT_EQ(ScreenId(), kModal);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(ScreenId(), kModal);
    EXPECT_EQ(TakeTraces(), "");
    Quit();
}

} // namespace
} // namespace ks::test
