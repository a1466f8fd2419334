#include "comm/devices/device_monitors.h"

#include "platform/literals.h"
#include "tests/support/fake_network.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

#include <QObject>

namespace ks::test {
namespace {

using namespace testing;

struct EventWindow : QObject, platform::CMessageTarget {
    EventWindow() : CMessageTarget(this) { NeedApplication(); }

    void OnMessage(const Message& message) override {
        if (message.number == WM_KS_MONITOR_EVENT)
            events.push_back(static_cast<MonitorKind>(message.wParam));
    }

    std::vector<MonitorKind> events;
};

class DeviceMonitors : public Test {
protected:
    std::vector<MonitorKind> TakeEvents() {
        platform::PumpMessages();
        return std::exchange(window.events, {});
    }

    TerminalFolder terminal;
    TestClock clock;
    EventWindow window;
    CHostMonitor hosts;
    CDeviceMonitors monitors{window.Handle(), hosts};
};

TEST(Battery, LevelComesFromPowerSourcePercentageOrFlag) {
    const std::pair<platform::PowerStatus, int> cases[] = {
        {{true, 2, 20}, 100},   {{false, 2, 20}, 20},  {{false, 4, 0}, 0},
        {{false, 2, 255}, 35},  {{false, 4, 255}, 10}, {{false, 8, 255}, 100},
        {{false, 6, 101}, 100},
    };
    for (const auto& [status, level] : cases)
        EXPECT_EQ(BatteryLevel(status), level) << +status.batteryFlags;
}

TEST_F(DeviceMonitors, TheFirstBatteryReadingIsSilentAndChangesArePosted) {
    terminal.SetBattery(40, "Discharging");
    monitors.SetBatteryPeriod(0);
    monitors.Start();
    EXPECT_EQ(monitors.GetBatteryPercent(), 0);
    monitors.Stop();

    monitors.SetBatteryPeriod(60);
    monitors.Start();
    EXPECT_EQ(monitors.GetBatteryPercent(), 40);
    EXPECT_FALSE(monitors.IsExternalPower());
    EXPECT_THAT(TakeEvents(), IsEmpty());

    terminal.SetBattery(41, "Charging");
    clock.Advance(60s);
    ASSERT_TRUE(WaitUntil([&] { return monitors.IsExternalPower(); }));
    EXPECT_EQ(monitors.GetBatteryPercent(), 100);
    EXPECT_THAT(TakeEvents(), ElementsAre(MonitorKind::Battery));
}

TEST_F(DeviceMonitors, AServerPollReportsTheRoundBeforeIt) {
    FakeNetwork network([](const platform::IcmpPacket& request) {
        return FakeNetwork::Packets{FakeNetwork::Echo(request)};
    });
    CPingTarget target;
    target.SetHost(u"192.0.2.1"_s);
    hosts.AddTarget(target);

    monitors.Start();
    ASSERT_TRUE(WaitUntil([&] { return hosts.GetResults().front() == 1; }));
    EXPECT_THAT(monitors.GetServerStates(), ElementsAre(0));
    EXPECT_THAT(TakeEvents(), IsEmpty());

    clock.Advance(1s);
    ASSERT_TRUE(WaitUntil([&] { return monitors.GetServerStates().front() == 1; }));
    EXPECT_THAT(TakeEvents(), ElementsAre(MonitorKind::Servers));
    monitors.Stop();
    hosts.Stop();
}

TEST_F(DeviceMonitors, ExchangeChangesPostOneEventUntilItIsHandled) {
    monitors.Start();
    monitors.SetExchangeState(1);
    monitors.SetExchangeState(2);
    EXPECT_THAT(TakeEvents(), ElementsAre(MonitorKind::Exchange));
    EXPECT_EQ(monitors.GetExchangeState(), 2);

    monitors.SetExchangeStatePending(false);
    monitors.SetExchangeState(2);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    monitors.SetExchangeState(0);
    EXPECT_THAT(TakeEvents(), ElementsAre(MonitorKind::Exchange));
}

} // namespace
} // namespace ks::test
