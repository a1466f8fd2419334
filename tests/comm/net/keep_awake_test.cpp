#include "base/system_library.h"
#include "comm/net/keep_awake.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

#include <optional>

namespace ks::test {
namespace {

class KeepAwake : public testing::Test {
protected:
    KeepAwake() { NeedApplication(); }
    ~KeepAwake() override { CKeepAwake::SetAdapter(nullptr); }

    bool SignalsWithin(Milliseconds duration) {
        clock.Advance(duration);
        platform::PumpMessages();
        return std::filesystem::remove(terminal.Host("activity"));
    }

    TestClock clock;
    TerminalFolder terminal;
};

TEST_F(KeepAwake, SignalsEveryTenSecondsUntilTheLastReferenceGoes) {
    CKeepAwake::Tick();
    EXPECT_FALSE(SignalsWithin(10s));

    std::optional<CKeepAwake> first(std::in_place), second(std::in_place);
    EXPECT_FALSE(SignalsWithin(9999ms));
    EXPECT_TRUE(SignalsWithin(1ms));
    first.reset();
    EXPECT_TRUE(SignalsWithin(10s));
    EXPECT_FALSE(SignalsWithin(2s));
    CKeepAwake::Tick();
    EXPECT_TRUE(SignalsWithin(0s));

    second.reset();
    CKeepAwake::Tick();
    EXPECT_FALSE(SignalsWithin(10s));
}

TEST_F(KeepAwake, IsLeftToAnAdapterThatOffersIt) {
    static int holds = 0;
    SystemLibraryTable table{kSystemLibraryTableSize, kSystemLibraryVersion};
    table.IsKeepAwakeSupported = [] { return 1; };
    table.KeepAwakeStart = [] { return ++holds; };
    table.KeepAwakeStop = [] { return --holds; };
    CSystemLibrary adapter;
    adapter.Bind(&table);
    CKeepAwake::SetAdapter(&adapter);
    {
        const CKeepAwake first, second;
        CKeepAwake::Tick();
        EXPECT_FALSE(SignalsWithin(10s));
        EXPECT_EQ(holds, 1);
    }
    EXPECT_EQ(holds, 0);
}

} // namespace
} // namespace ks::test
