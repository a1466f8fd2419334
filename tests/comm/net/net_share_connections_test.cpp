#include "comm/net/net_share_connections.h"

#include "base/format.h"
#include "platform/literals.h"
#include "platform/shares.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

namespace ks::test {
namespace {

struct RecordedShares : platform::CShareService {
    RecordedShares() { platform::SetShareService(this); }
    ~RecordedShares() override { platform::SetShareService(nullptr); }

    SystemError Connect(QStringView share, QStringView user, QStringView password) override {
        calls.push_back(Format(u"+%s %s %s", share, user, password));
        return CShareService::Connect(share, user, password);
    }
    void Disconnect(QStringView share) override { calls.push_back(Format(u"-%s", share)); }

    std::vector<QString> calls;
};

TEST(NetShareConnections, EachShareIsConnectedOnceAndReleasedAtTheEnd) {
    TerminalFolder terminal;
    std::filesystem::create_directories(terminal.Host("shares/pc/in"));
    RecordedShares shares;
    {
        CNetShareConnections connections;
        for (const auto* path : {uR"(\\pc\in\a.txt)", uR"(\\pc\in\x\b.txt)", uR"(\local)", u""})
            EXPECT_EQ(connections.Connect(path, u"me", u"pw"), RESULT_OK);
        EXPECT_EQ(connections.Connect(uR"(\\pc\out)", u"me", u"pw"), 53);
    }
    EXPECT_THAT(shares.calls, testing::ElementsAre(uR"(+\\pc\in me pw)"_s, uR"(+\\pc\out me pw)"_s,
                                                   uR"(-\\pc\in)"_s));
}

} // namespace
} // namespace ks::test
