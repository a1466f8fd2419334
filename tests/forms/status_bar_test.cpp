#include "tests/forms/form_fixture.h"
#include "tests/support/test_clock.h"

namespace ks::test {
namespace {

class StatusBar : public FormTest {
protected:
    /// The strip alone, after it has been told of a change.
    QImage Refreshed(MonitorKind kind) {
        platform::PostMessage(Control(0).Handle(), WM_KS_STATUSBAR_REFRESH, WParam(kind));
        return Screen().copy(Component(0).GetRect());
    }

    ComponentProperties& bar = Add(ComponentType::StatusBar, {0, 100, 200, 42});
};

TEST_F(StatusBar, IndicatorsRunFromTheRight) {
    bar.backColor = kYellow;
    bar.frameColor = kMagenta;
    bar.indicators = {{LampIndicator{}, 40, kRed},
                      {LampIndicator{}, 30, kGreen},
                      {LampIndicator{}, 50, kBlue},
                      {LampIndicator{}, 9, kTransparentColor}};
    host.exchangeState = 5;
    Open();
    const QImage strip = Refreshed(MonitorKind::Exchange);
    EXPECT_EQ(BoundsOf(strip, kRed), QRect(159, 1, 40, 40));
    EXPECT_EQ(BoundsOf(strip, kGreen), QRect(129, 1, 30, 40));
    EXPECT_EQ(BoundsOf(strip, kBlue), QRect(79, 1, 50, 40));
    EXPECT_EQ(BoundsOf(strip, kYellow), QRect(1, 1, 78, 40));
    EXPECT_EQ(BoundsOf(strip, kMagenta), strip.rect());
}

TEST_F(StatusBar, AnIndicatorThatDoesNotFitRunsOverTheFrameToTheEdge) {
    bar.frameColor = kMagenta;
    bar.indicators = {{LampIndicator{}, 150, kRed}, {LampIndicator{}, 100, kBlue}};
    host.exchangeState = 5;
    Open();
    const QImage strip = Refreshed(MonitorKind::Exchange);
    EXPECT_EQ(BoundsOf(strip, kRed), QRect(49, 1, 150, 40));
    EXPECT_EQ(BoundsOf(strip, kBlue), QRect(0, 1, 49, 40));
    EXPECT_EQ(ColorAt(strip, {0, 0}), kMagenta);
}

TEST_F(StatusBar, TheBatteryFillsFromTheRight) {
    bar.indicators = {{PercentIndicator{}, 26}};
    Open();
    const auto barPixels = [this](BatteryReading battery) {
        host.battery = battery;
        return BoundsOf(Refreshed(MonitorKind::Battery).copy(176, 4, 20, 1), kBlue);
    };
    EXPECT_EQ(barPixels({50}), QRect(10, 0, 10, 1));
    EXPECT_EQ(barPixels({0}), QRect());
    EXPECT_TRUE(BoundsOf(Screen(), kGreen).isNull());
    EXPECT_EQ(barPixels({255, true}), QRect(0, 0, 20, 1));
    EXPECT_EQ(ScreenAt({192, 134}), kGreen);
}

TEST_F(StatusBar, LampsAndCountersShowTheirStateAsAPictureOrADot) {
    bar.indicators = {{CounterIndicator{}, 40}, {LampIndicator{.redPicture = 1}, 40}};
    Open();
    const std::pair<std::vector<bool>, ColorRef> counters[] = {
        {{false, false, false}, kRed},
        {{true, false, true}, kYellow},
        {{true, true, true}, kGreen},
        {{}, kRed},
    };
    for (const auto& [servers, color] : counters) {
        host.servers = servers;
        EXPECT_EQ(ColorAt(Refreshed(MonitorKind::Servers), {179, 10}), color);
    }
    for (const auto& [state, color] : {std::pair{0, Rgb(127, 127, 127)}, {2, kGreen}, {1, kRed}}) {
        host.exchangeState = state;
        EXPECT_EQ(ColorAt(Refreshed(MonitorKind::Exchange), {139, 10}), color);
    }
    host.pictures.Add(1).Load(SolidBmp({100, 50}, kBlue));
    EXPECT_EQ(BoundsOf(Refreshed(MonitorKind::Exchange), kBlue), QRect(119, 11, 40, 20));
}

TEST_F(StatusBar, RepaintsOnlyForAChangeThatShows) {
    PaintCounter counter;
    TestClock clock;
    bar.indicators = {{ClockIndicator{}, 60}, {PercentIndicator{}, 40}};
    Open();
    Control(0).Widget().installEventFilter(&counter);

    for (int second = 0; second < 120; ++second) {
        clock.Advance(1s);
        platform::PumpMessages();
    }
    EXPECT_EQ(counter.paints, 2);
    host.battery.percent = 40;
    for (int repeat = 0; repeat < 2; ++repeat) {
        platform::PostMessage(Control(0).Handle(), WM_KS_STATUSBAR_REFRESH,
                              WParam(MonitorKind::Battery));
        platform::PumpMessages();
    }
    EXPECT_EQ(counter.paints, 3);
}

} // namespace
} // namespace ks::test
