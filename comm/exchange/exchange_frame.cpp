#include "comm/exchange/exchange_frame.h"

#include "base/text.h"

#include <array>

namespace ks {
namespace {

constexpr uint8_t kMarker = 3;
constexpr uint16_t kCrcPolynomial = 0x1021;
constexpr size_t kCrcStride = 8;

/// Row n: what a byte adds to the CRC when n more bytes follow it.
constexpr auto kCrcTables = [] {
    std::array<std::array<uint16_t, 256>, kCrcStride> tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        auto crc = static_cast<uint16_t>(byte << 8);
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<uint16_t>(crc << 1 ^ (crc & 0x8000 ? kCrcPolynomial : 0));
            table[byte] = crc;
        }
    }
    return tables;
}();

} // namespace

uint16_t Crc16(std::string_view bytes) {
    uint16_t crc = 0xFFFF;
    const auto at = [&bytes](size_t index) { return static_cast<uint8_t>(bytes[index]); };
    // Several bytes a step, because every imported byte passes through here.
    for (; bytes.size() >= kCrcStride; bytes.remove_prefix(kCrcStride)) {
        crc = kCrcTables[kCrcStride - 1][at(0) ^ crc >> 8] ^
              kCrcTables[kCrcStride - 2][at(1) ^ (crc & 0xFF)];
        for (size_t index = 2; index < kCrcStride; ++index)
            crc ^= kCrcTables[kCrcStride - 1 - index][at(index)];
    }
    for (; !bytes.empty(); bytes.remove_prefix(1))
        crc = static_cast<uint16_t>(crc << 8 ^ kCrcTables[0][at(0) ^ crc >> 8]);
    return crc;
}

std::string EncodeFrame(FrameKind kind, uint8_t sequence, std::string_view data) {
    CByteWriter frame;
    frame.Write<uint8_t>(kMarker).Write<uint8_t>(kind).Write<uint8_t>(sequence);
    frame.WriteBigEndian<uint16_t>(static_cast<uint16_t>(data.size())).WriteBytes(data);
    return frame.WriteBigEndian<uint16_t>(Crc16(frame.Bytes())).Take();
}

std::string_view ReadPcString(CByteReader& reader) {
    const std::string_view bytes = reader.ReadBytes(reader.Read<uint16_t>());
    return bytes.empty() ? bytes : UpToZero(bytes.substr(0, bytes.size() - 1));
}

void WriteTerminalString(CByteWriter& writer, std::string_view text) {
    writer.Write<uint16_t>(static_cast<uint16_t>(text.size())).WriteBytes(text);
}

CFrameReceiver::Progress CFrameReceiver::Feed(size_t count) {
    m_length += count;
    if (m_length > 0 && m_buffer[0] != kMarker)
        return Progress::Garbage;
    if (m_length < m_expected)
        return Progress::Incomplete;
    if (m_length > kHeaderSize)
        return Progress::Complete;

    CByteReader header(m_buffer);
    header.Skip(sizeof kMarker);
    m_kind = static_cast<FrameKind>(header.Read<uint8_t>());
    m_sequence = header.Read<uint8_t>();
    m_expected += header.ReadBigEndian<uint16_t>() + kCrcSize;
    return m_expected > Capacity() ? Progress::TooLarge : Progress::Incomplete;
}

void CFrameReceiver::Reset() {
    m_length = 0;
    m_expected = kHeaderSize;
}

bool CFrameReceiver::CheckCrc() const {
    CByteReader frame(m_buffer);
    const uint16_t computed = Crc16(frame.ReadBytes(m_length - kCrcSize));
    return frame.ReadBigEndian<uint16_t>() == computed;
}

std::string_view CFrameReceiver::Data() const {
    return std::string_view(m_buffer).substr(kHeaderSize, m_length - kHeaderSize - kCrcSize);
}

} // namespace ks
