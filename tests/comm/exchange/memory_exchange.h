#pragma once

#include "comm/exchange/exchange_link.h"
#include "comm/exchange/pc_commands.h"

#include <functional>
#include <string>
#include <utility>

namespace ks::test {

/// A channel of two strings, on which nothing ever waits.
class MemoryChannel : public CChannel {
public:
    MemoryChannel() : CChannel({}, 1024, 5s) {}

    void Close(Radio) override {}
    bool IsOpen() const override { return true; }
    void WaitForData(platform::CDeadline, Milliseconds, const platform::CEvent*) override {
        onWait();
    }
    void Pause(platform::CDeadline) override {}

    Result Read(std::span<char> buffer, size_t& count) override {
        count = input.copy(buffer.data(), buffer.size());
        input.erase(0, count);
        return RESULT_OK;
    }

    size_t Write(std::string_view bytes) override {
        bytes = bytes.substr(0, writeLimit);
        output += bytes;
        return bytes.size();
    }

    std::string input;
    std::string output;
    size_t writeLimit = SIZE_MAX;
    int opens = 0;
    /// Runs in place of a wait for data.
    std::function<void()> onWait = [] {};

private:
    Result Connect() override {
        ++opens;
        return RESULT_OK;
    }
};

/// The link and the commands on the caller's own thread, for tests and fuzzers.
class MemoryExchange : CLinkClient, CCommandHost {
public:
    MemoryExchange(CLockedDatabase* database, CExchangeEventSink& sink)
        : channel(*new MemoryChannel), link(std::unique_ptr<CChannel>(&channel), *this, sink),
          commands(link, *this, sink) {
        commands.SetDatabase(database);
        link.OnThreadStart();
    }
    ~MemoryExchange() override { commands.ResetOperation(); }

    /// What the terminal has sent by the time that it has read these bytes.
    std::string Feed(std::string_view bytes = {}) {
        channel.input = bytes;
        do
            link.RunOnce();
        while (!channel.input.empty());
        return std::exchange(channel.output, {});
    }

    MemoryChannel& channel;
    CExchangeLink link;
    CPcCommands commands;

private:
    void Dispatch(std::string_view request) override { commands.Dispatch(request); }
    bool IsIdle() const override { return commands.IsIdle(); }
    void OnAnswer() override {}
    bool CheckPause() override { return true; }
    void PostRefresh() override {}
};

} // namespace ks::test
