#include "script/model/frame_stack.h"

#include "platform/messages.h"
#include "tests/support/host.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class ScriptTimers : public testing::Test {
protected:
    ScriptTimers() { NeedApplication(); }

    uint32_t Add(uint32_t interval) {
        return m_frames.GetTop().timers.Add(interval, {OperandKind::Form, 1});
    }

    std::vector<uint32_t> FiredWithin(Milliseconds time) {
        m_clock.Advance(time);
        platform::PumpMessages();
        return std::exchange(m_fired, {});
    }

    TestClock m_clock;
    std::vector<uint32_t> m_fired;
    CFrameStack m_frames{[this](uint32_t id) { m_fired.push_back(id); }};
};

TEST_F(ScriptTimers, AnIdFollowsTheNewestTimerThatIsLeft) {
    CTimerList& timers = m_frames.GetTop().timers;
    EXPECT_THAT((std::vector{Add(100), Add(100), Add(100)}), ElementsAre(1, 2, 3));
    timers.Kill(2);
    EXPECT_EQ(timers.GetTimerAction(2), nullptr);
    EXPECT_EQ(Add(100), 4u);
    timers.Kill(4);
    timers.Kill(3);
    EXPECT_EQ(Add(0), 2u);
    EXPECT_EQ(Add(UINT32_MAX), 3u);
    EXPECT_THAT(FiredWithin(100ms), UnorderedElementsAre(1, 2));
}

TEST_F(ScriptTimers, OnlyTheTopLevelsRunAndTheOthersResumeWithAFullInterval) {
    Add(100);
    Add(100);
    m_frames.GetTop().timers.Kill(1);
    EXPECT_THAT(FiredWithin(90ms), IsEmpty());

    m_frames.Push();
    EXPECT_EQ(Add(500), 1u);
    EXPECT_THAT(FiredWithin(500ms), ElementsAre(1));

    m_frames.Pop();
    EXPECT_THAT(FiredWithin(99ms), IsEmpty());
    EXPECT_THAT(FiredWithin(1ms), ElementsAre(2));
    EXPECT_THAT(FiredWithin(1s), ElementsAre(2));
}

} // namespace
} // namespace ks::test
