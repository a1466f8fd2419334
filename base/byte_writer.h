#pragma once

#include "base/byte_reader.h"

#include <QStringView>

#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ks {

/// Builds the bytes that CByteReader reads. A number's type is always spelled out, as it decides
/// the format: Write<uint16_t>(count).
class CByteWriter {
public:
    /// Low byte first.
    template <StoredNumber T>
    CByteWriter& Write(std::type_identity_t<T> value) {
        const auto bytes = std::bit_cast<std::array<char, sizeof(T)>>(value);
        return WriteBytes({bytes.data(), bytes.size()});
    }

    template <StoredNumber T>
    CByteWriter& WriteBigEndian(std::type_identity_t<T> value) {
        return Write<T>(ReverseBytes(value));
    }

    CByteWriter& WriteBytes(std::string_view bytes) {
        m_bytes += bytes;
        return *this;
    }

    CByteWriter& WriteZeroTerminated(std::string_view text) {
        return WriteBytes(text).Write<uint8_t>(0);
    }

    /// The UTF-16 units, low byte first, without a length or terminator.
    CByteWriter& WriteUtf16(QStringView text) {
        return WriteBytes({reinterpret_cast<const char*>(text.utf16()),
                           static_cast<size_t>(text.size()) * sizeof(char16_t)});
    }

    size_t Size() const { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }

    /// Hands the bytes over and leaves the writer empty.
    std::string Take() { return std::exchange(m_bytes, {}); }

private:
    std::string m_bytes;
};

} // namespace ks
