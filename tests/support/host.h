#pragma once

#include "platform/descriptor.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

/// Lets GoogleTest show a text.
void PrintTo(const QString& text, std::ostream* stream);

namespace ks::test {

/// Keeps this process away from the display, the proxy and the terminal of whoever runs it.
void IsolateProcess();

/// Makes the offscreen QApplication on first use. Tests without windows still need it for
/// messages and timers.
void NeedApplication();

/// Polls the condition, running Qt's events and the message queue between polls when there is an
/// application. False after a minute of real time.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition);

/// Takes the place of platform::PumpMessages in WaitUntil. Null restores it.
void SetMessagePump(std::function<void()> pump);

/// A file of the source tree, such as "tests/support/servers.py".
[[nodiscard]] std::filesystem::path SourcePath(std::string_view relative);
/// A file beside the test executable, such as "KS".
[[nodiscard]] std::filesystem::path BinaryPath(std::string_view name);
/// Copies the program into a folder without the adapter, with the platform library that it
/// loads from beside itself.
void CopyProgramTo(const std::filesystem::path& folder);

[[nodiscard]] std::string ReadHostFile(const std::filesystem::path& path);
/// Makes the missing folders.
void WriteHostFile(const std::filesystem::path& path, std::string_view bytes);

struct ToolResult {
    int status = -1;
    std::string output;
};

/// Runs a host program to its end, without a shell, and gives its standard output.
ToolResult RunTool(const std::vector<std::string>& command,
                   const std::filesystem::path& folder = {}, std::string_view input = {});

/// The bytes of "03 04 FF".
[[nodiscard]] std::string Hex(std::string_view digits);

/// The far end of a connection, held by the test. Its waits are WaitUntil's.
class Peer {
public:
    Peer() = default;
    explicit Peer(platform::CDescriptor descriptor) : m_descriptor(std::move(descriptor)) {}

    /// A pseudo-terminal, with a link to its other end at the given place, e.g. "devices/COM1".
    [[nodiscard]] static Peer SerialLine(const std::filesystem::path& link);

    [[nodiscard]] bool IsOpen() const { return m_descriptor.IsOpen(); }
    [[nodiscard]] int Descriptor() const { return m_descriptor.Get(); }
    void Send(std::string_view bytes);
    /// Fewer bytes only when the connection ends or the wait runs out.
    [[nodiscard]] std::string Receive(size_t count);
    void Close() { *this = Peer(); }

private:
    platform::CDescriptor m_descriptor;
    /// Keeps a serial line raw, and from hanging up while the program has it closed.
    platform::CDescriptor m_otherEnd;
};

/// Listens on a free loopback port.
class Listener {
public:
    Listener();

    [[nodiscard]] uint16_t Port() const { return m_port; }
    /// A closed peer when nobody connects.
    [[nodiscard]] Peer Accept();

private:
    platform::CDescriptor m_socket;
    uint16_t m_port = 0;
};

/// A loopback port that refuses connections for as long as this process lives.
[[nodiscard]] uint16_t ClosedPort();

} // namespace ks::test
