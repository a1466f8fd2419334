#include "tests/support/scripted_pc.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>

#include <poll.h>

namespace ks::test {
namespace {

constexpr size_t kFrameOverhead = 7;
/// The command code, a position and a length or count.
constexpr size_t kBlockOverhead = kFrameOverhead + 9;

uint16_t Checksum(std::string_view bytes) {
    unsigned crc = 0xFFFF;
    for (const unsigned char byte : bytes) {
        unsigned x = (crc >> 8 ^ byte) & 0xFF;
        x ^= x >> 4;
        crc = crc << 8 ^ x << 12 ^ x << 5 ^ x;
    }
    return static_cast<uint16_t>(crc);
}

int CodeOf(std::string_view reply) {
    return reply.empty() ? -1 : static_cast<uint8_t>(reply.front());
}

} // namespace

Wire& Wire::Number(int64_t value, int size) {
    for (int index = 0; index < size; ++index)
        m_bytes += static_cast<char>(value >> 8 * index);
    return *this;
}

Wire& Wire::Real(double value) {
    return Number(std::bit_cast<int64_t>(value), 8);
}

Wire& Wire::Raw(std::string_view bytes) {
    m_bytes += bytes;
    return *this;
}

uint32_t U32At(std::string_view data, size_t offset) {
    uint32_t value = 0;
    if (data.size() >= offset + sizeof value)
        std::memcpy(&value, data.data() + offset, sizeof value);
    return value;
}

std::string PcFrameBytes(int kind, int sequence, std::string_view data) {
    Wire frame(3);
    frame.U8(kind).U8(sequence).U8(std::ssize(data) >> 8).U8(std::ssize(data)).Raw(data);
    const uint16_t crc = Checksum(frame.Bytes());
    return frame.U8(crc >> 8).U8(crc);
}

ScriptedPc ScriptedPc::Accept(Listener& listener) {
    ScriptedPc pc(listener.Accept());
    pc.AnswerProbe();
    return pc;
}

std::string ScriptedPc::Receive(size_t count) {
    // Wakes the moment that bytes arrive, so that benchmarks measure the terminal.
    pollfd line{m_line.Descriptor(), POLLIN, 0};
    if (!m_line.IsOpen() || !WaitUntil([&line] { return poll(&line, 1, 2) > 0; }))
        return {};
    return m_line.Receive(count);
}

PcFrame ScriptedPc::ReceiveFrame() {
    std::string bytes = Receive(5);
    if (bytes.size() < 5)
        return {};
    const auto at = [&bytes](size_t index) { return static_cast<uint8_t>(bytes[index]); };
    const size_t length = at(3) << 8 | at(4);
    bytes += Receive(length + 2);
    if (bytes.size() < length + kFrameOverhead)
        return {};
    EXPECT_EQ(at(0), 3);
    EXPECT_EQ(Checksum(bytes), 0) << "wrong CRC";
    return {at(1), at(2), bytes.substr(5, length)};
}

void ScriptedPc::AnswerProbe() {
    const PcFrame probe = ReceiveFrame();
    EXPECT_EQ(probe.kind, kPcProbe);
    m_line.Send(PcFrameBytes(kPcProbeAnswer, probe.sequence));
}

PcFrame ScriptedPc::Await(int kind) {
    for (;;) {
        PcFrame frame = ReceiveFrame();
        if (frame.kind == kind || frame.kind == 0)
            return frame;
        if (frame.kind == kPcProbe)
            m_line.Send(PcFrameBytes(kPcProbeAnswer, frame.sequence));
    }
}

void ScriptedPc::Post(const std::string& request) {
    m_line.Send(PcFrameBytes(kPcRequest, ++m_sequence, request));
}

std::string ScriptedPc::NextReply() {
    PcFrame reply = Await(kPcReply);
    EXPECT_TRUE(reply.kind == 0 || reply.sequence == m_sequence) << "reply to another request";
    return std::move(reply.data);
}

std::string ScriptedPc::Ask(const std::string& request) {
    m_waits.clear();
    Post(request);
    std::string reply;
    while (CodeOf(reply = NextReply()) == 255)
        m_waits.push_back(U32At(reply, 1));
    return reply;
}

void ScriptedPc::Answer(const PcFrame& request, int code) {
    m_line.Send(PcFrameBytes(kPcReply, request.sequence, Wire(code).Bytes()));
}

int ScriptedPc::Upload(std::string_view bytes, std::string_view name) {
    Wire begin = Wire(3).U8(name.empty() ? 1 : 255).U32(std::ssize(bytes));
    std::string reply = Ask(name.empty() ? begin : begin.Text(name));
    const size_t blockSize = U32At(reply, 1) - kBlockOverhead;
    for (size_t offset = 0; CodeOf(reply) == 0 && offset < bytes.size(); offset += blockSize) {
        const std::string_view block = bytes.substr(offset, blockSize);
        reply = Ask(Wire(4).U32(offset).U32(std::ssize(block)).Raw(block));
    }
    return CodeOf(reply);
}

int ScriptedPc::Import(int position, const std::vector<std::string>& records, size_t perBlock,
                       int flags) {
    std::string reply = Ask(Wire(14).U8(position).U32(std::ssize(records)).U8(flags));
    const size_t room = U32At(reply, 6) - kBlockOverhead;
    for (size_t next = 0; CodeOf(reply) == 0 && next < records.size();) {
        const size_t first = next;
        std::string block = records[next++];
        while (next < records.size() && next - first < perBlock &&
               block.size() + records[next].size() <= room)
            block += records[next++];
        reply = Ask(Wire(16).U32(first).U32(next - first).Raw(block));
    }
    return CodeOf(CodeOf(reply) == 0 ? Ask(Wire(15)) : reply);
}

int ScriptedPc::Export(int position, int fieldCount, std::string& records) {
    Wire select = Wire(20).U8(position).U8(fieldCount);
    for (int field = 0; field < fieldCount; ++field)
        select.U8(field);
    std::string reply = Ask(select);
    if (CodeOf(reply) == 0)
        reply = Ask(Wire(11).U8(position));
    const uint32_t total = U32At(reply, 1);
    for (uint32_t next = 0; CodeOf(reply) == 0 && next < total; next += U32At(reply, 5)) {
        reply = Ask(Wire(12).U32(next).U32(total));
        if (CodeOf(reply) == 0 && (U32At(reply, 1) != next || U32At(reply, 5) == 0))
            return -1;
        records.append(reply, std::min<size_t>(9, reply.size()));
    }
    return CodeOf(CodeOf(reply) == 0 ? Ask(Wire(13)) : reply);
}

} // namespace ks::test
