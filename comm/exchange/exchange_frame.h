#pragma once

#include "base/byte_reader.h"
#include "base/byte_writer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// The frames of the exchange protocol; see docs/exchange-protocol.md.
namespace ks {

enum FrameKind : uint8_t {
    EXCH_FRAME_REQUEST = 1,
    EXCH_FRAME_REPLY = 2,
    EXCH_FRAME_PROBE = 3,
    EXCH_FRAME_PROBE_ANSWER = 4,
    EXCH_FRAME_BUSY = 5,
    EXCH_FRAME_NAK = 7,
    EXCH_FRAME_TOO_LARGE = 8,
};

/// CRC-16/CCITT-FALSE.
[[nodiscard]] uint16_t Crc16(std::string_view bytes);

/// Header, data (at most 65535 bytes) and CRC.
[[nodiscard]] std::string EncodeFrame(FrameKind kind, uint8_t sequence, std::string_view data);

/// The PC counts a terminator, which is not part of the text; the terminal sends none.
[[nodiscard]] std::string_view ReadPcString(CByteReader& reader);
void WriteTerminalString(CByteWriter& writer, std::string_view text);

/// Puts one frame together from the pieces in which it arrives.
class CFrameReceiver {
public:
    enum class Progress {
        Incomplete,
        Complete,
        /// The first byte is no marker.
        Garbage,
        /// The header announces more than fits; Missing() bytes of the frame are still to come.
        TooLarge,
    };

    /// The capacity includes header and CRC.
    explicit CFrameReceiver(size_t capacity) : m_buffer(capacity, '\0') {}

    [[nodiscard]] size_t Capacity() const { return m_buffer.size(); }
    /// Where the next bytes go. It never reaches into the next frame.
    [[nodiscard]] std::span<char> Room() { return {m_buffer.data() + m_length, Missing()}; }
    /// Counts bytes that were put into Room. After any answer but Incomplete, call Reset.
    [[nodiscard]] Progress Feed(size_t count);
    void Reset();

    [[nodiscard]] size_t Missing() const { return m_expected - m_length; }
    /// Of the last header received; they outlast Reset.
    [[nodiscard]] FrameKind Kind() const { return m_kind; }
    [[nodiscard]] uint8_t Sequence() const { return m_sequence; }
    /// Of a complete frame.
    [[nodiscard]] bool CheckCrc() const;
    [[nodiscard]] std::string_view Data() const;

    static constexpr size_t kHeaderSize = 5;
    static constexpr size_t kCrcSize = 2;

private:
    std::string m_buffer;
    size_t m_length = 0;
    size_t m_expected = kHeaderSize;
    FrameKind m_kind{};
    uint8_t m_sequence = 0;
};

} // namespace ks
