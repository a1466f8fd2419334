#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace ks {

static_assert(std::endian::native == std::endian::little);

/// An integer or real of fixed size, as files and frames store it.
template <typename T>
concept StoredNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <StoredNumber T>
constexpr T ReverseBytes(T value) {
    auto bytes = std::bit_cast<std::array<char, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

/// Reads bytes that came from outside, never past their end. It does not own them.
///
/// A read that does not fit fails the reader for good: it and all later reads give zero or empty,
/// and nothing remains. So read a whole record, then ask Ok() once. A copy of the reader looks
/// ahead without moving the one it was copied from.
class CByteReader {
public:
    CByteReader() = default;
    explicit CByteReader(std::string_view bytes) : m_bytes(bytes) {}

    [[nodiscard]] bool Ok() const { return m_ok; }
    size_t Size() const { return m_bytes.size(); }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return Remaining() == 0; }

    /// Low byte first: Read<uint16_t>(), Read<int32_t>(), Read<double>().
    template <StoredNumber T>
    T Read() {
        std::array<char, sizeof(T)> bytes{};
        ReadBytes(sizeof(T)).copy(bytes.data(), sizeof(T));
        return std::bit_cast<T>(bytes);
    }

    template <StoredNumber T>
    T ReadBigEndian() {
        return ReverseBytes(Read<T>());
    }

    std::string_view ReadBytes(size_t count) {
        if (count > Remaining()) {
            Fail();
            return {};
        }
        m_position += count;
        return m_bytes.substr(m_position - count, count);
    }

    /// The bytes before the next zero byte, which is skipped. Fails when there is none.
    std::string_view ReadZeroTerminated();

    /// `length` UTF-16 units, low byte first.
    QString ReadUtf16(size_t length);

    void Skip(size_t count) { ReadBytes(count); }

    /// Moves to an offset from the start; the end is a valid target.
    void Seek(size_t position);

    /// For a caller that finds the content itself invalid.
    void Fail() {
        m_ok = false;
        m_position = m_bytes.size();
    }

private:
    std::string_view m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

} // namespace ks
