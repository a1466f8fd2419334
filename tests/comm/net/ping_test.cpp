#include "comm/net/host_monitor.h"
#include "comm/net/ping_target.h"
#include "platform/literals.h"
#include "tests/support/fake_network.h"
#include "tests/support/host.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

#include <atomic>

namespace ks::test {
namespace {

using namespace testing;
using platform::IcmpPacket;

CPingTarget Target(const QString& host, PingMethod method = PingMethod::Icmp) {
    CPingTarget target;
    target.SetHost(host);
    target.SetMethod(method);
    return target;
}

class Ping : public TestWithParam<PingMethod> {};
INSTANTIATE_TEST_SUITE_P(BothMethods, Ping, Values(PingMethod::Icmp, PingMethod::RawSocket));

TEST_P(Ping, TheHostsOwnStackAnswers) {
    CPingTarget target = Target(u"127.0.0.1"_s, GetParam());
    target.SetTimeout(1min);
    for (const uint16_t size : {0, 33, 65535}) {
        target.SetDataSize(size);
        const SystemError result = target.Ping();
        if (result == ERROR_ACCESS_DENIED)
            GTEST_SKIP() << "This host grants no ICMP sockets";
        EXPECT_EQ(result, ERROR_SUCCESS) << size << " bytes";
    }
}

TEST_P(Ping, OnlyTheTargetsOwnEchoCounts) {
    const bool checksData = GetParam() == PingMethod::Icmp;
    const struct {
        const char* name;
        void (*spoil)(IcmpPacket&);
        SystemError result;
    } cases[] = {
        {"echo", [](IcmpPacket&) {}, ERROR_SUCCESS},
        {"another server", [](IcmpPacket& p) { ++p.address; }, WSAETIMEDOUT},
        {"another process", [](IcmpPacket& p) { p.bytes[4] ^= 1; }, WSAETIMEDOUT},
        {"another request", [](IcmpPacket& p) { p.bytes[6] ^= 1; }, WSAETIMEDOUT},
        {"our own request", [](IcmpPacket& p) { p.bytes[0] = 8; }, WSAETIMEDOUT},
        {"cut", [](IcmpPacket& p) { p.bytes.resize(7); }, WSAETIMEDOUT},
        {"unreachable", [](IcmpPacket& p) { p.bytes[0] = 3; }, 59},
        {"other data", [](IcmpPacket& p) { p.bytes.back() = 'X'; }, checksData ? 59 : 0},
    };
    TestClock clock;
    for (const auto& [name, spoil, result] : cases) {
        FakeNetwork network([&, spoil = spoil](const IcmpPacket& request) {
            IcmpPacket answer = FakeNetwork::Echo(request);
            spoil(answer);
            clock.Advance(5s);
            return FakeNetwork::Packets{answer};
        });
        EXPECT_EQ(Target(u"192.0.2.1"_s, GetParam()).Ping(), result) << name;
    }
}

TEST(HostMonitor, PingsOnATriggerAndStopsInTheMiddleOfAWait) {
    TestClock clock;
    std::atomic<bool> waiting = false;
    FakeNetwork network([&](const IcmpPacket& request) {
        waiting = FakeNetwork::HostNumber(request) == 3;
        return waiting ? FakeNetwork::Packets{} : FakeNetwork::Packets{FakeNetwork::Echo(request)};
    });
    CHostMonitor monitor;
    monitor.Start();
    EXPECT_FALSE(monitor.IsRunning());

    monitor.AddTarget(Target(u"192.0.2.1"_s));
    monitor.AddTarget(Target(u"192.0.2.2"_s, PingMethod{0}));
    monitor.AddTarget(Target(u"192.0.2.3"_s));
    monitor.Start();
    monitor.ClearTargets();
    EXPECT_THAT(monitor.GetResults(), ElementsAre(0, 0, 0));

    monitor.Trigger();
    ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
    EXPECT_THAT(monitor.GetResults(), ElementsAre(1, 0, 0));
    monitor.Stop();
    monitor.ClearTargets();
    EXPECT_THAT(monitor.GetResults(), IsEmpty());
}

} // namespace
} // namespace ks::test
