#pragma once

#include "tests/support/host.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The PC's side of the exchange, written from the protocol's description alone: it shares no code
/// and no constants with the terminal.
namespace ks::test {

/// Builds the data of a frame: `Wire(14).U8(0).U32(100).U8(1)`.
class Wire {
public:
    Wire() = default;
    explicit Wire(int code) { U8(code); }

    Wire& U8(int64_t value) { return Number(value, 1); }
    Wire& U16(int64_t value) { return Number(value, 2); }
    Wire& U32(int64_t value) { return Number(value, 4); }
    Wire& Real(double value);
    /// A string as the PC sends it, and as the terminal does.
    Wire& Text(std::string_view bytes) { return U16(std::ssize(bytes) + 1).Raw(bytes).U8(0); }
    Wire& TerminalText(std::string_view bytes) { return U16(std::ssize(bytes)).Raw(bytes); }
    Wire& Raw(std::string_view bytes);

    [[nodiscard]] const std::string& Bytes() const { return m_bytes; }
    operator std::string() const { return m_bytes; }

private:
    Wire& Number(int64_t value, int size);

    std::string m_bytes;
};

/// Frame kinds.
inline constexpr int kPcRequest = 1, kPcReply = 2, kPcProbe = 3, kPcProbeAnswer = 4;

[[nodiscard]] std::string PcFrameBytes(int kind, int sequence, std::string_view data = {});

struct PcFrame {
    /// 0 when the connection ended instead.
    int kind = 0;
    int sequence = 0;
    std::string data;
};

/// Its waits run the message queue, so it can talk to a program on the test's own thread.
class ScriptedPc {
public:
    ScriptedPc() = default;
    explicit ScriptedPc(Peer line) : m_line(std::move(line)) {}
    /// Takes the terminal's next connection and answers its probe.
    [[nodiscard]] static ScriptedPc Accept(Listener& listener);

    [[nodiscard]] Peer& Line() { return m_line; }
    /// A wrong CRC fails the test.
    [[nodiscard]] PcFrame ReceiveFrame();
    void AnswerProbe();

    /// Sends a request without waiting.
    void Post(const std::string& request);
    /// The data of the next reply, which may be a request to wait; empty when the connection ends.
    [[nodiscard]] std::string NextReply();
    /// Post, then the final reply.
    [[nodiscard]] std::string Ask(const std::string& request);
    /// The milliseconds that the terminal asked for during the last Ask.
    [[nodiscard]] const std::vector<uint32_t>& Waits() const { return m_waits; }

    /// The terminal's next request, and the answer to it.
    [[nodiscard]] PcFrame AwaitRequest() { return Await(kPcRequest); }
    void Answer(const PcFrame& request, int code);

    // Whole operations. Each gives the first reply code that is not 0, or -1 for a lost connection.

    /// An empty name sends a configuration.
    [[nodiscard]] int Upload(std::string_view bytes, std::string_view name = {});
    /// `perBlock` records in each block, or fewer when the terminal's buffer holds no more.
    [[nodiscard]] int Import(int position, const std::vector<std::string>& records,
                             size_t perBlock = SIZE_MAX, int flags = 0);
    /// Appends the bytes of all records, with their first `fieldCount` fields.
    [[nodiscard]] int Export(int position, int fieldCount, std::string& records);

private:
    /// Answers probes and passes over other frames.
    PcFrame Await(int kind);
    std::string Receive(size_t count);

    Peer m_line;
    uint8_t m_sequence = 0;
    std::vector<uint32_t> m_waits;
};

/// The little-endian number at an offset; 0 when the data are too short.
[[nodiscard]] uint32_t U32At(std::string_view data, size_t offset);

} // namespace ks::test
