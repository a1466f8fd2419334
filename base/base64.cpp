#include "base/base64.h"

#include <QByteArray>

#include <array>

namespace ks {
namespace {

constexpr int8_t kNoDigit = -1;
constexpr char kPadding = '=';
constexpr int kBitsPerDigit = 6;
constexpr int kBitsPerByte = 8;
/// Enough for a byte and the digit that completes it.
constexpr uint32_t kKeptBits = 0xFFFF;

constexpr auto kDigitValues = [] {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<int8_t, 256> values{};
    values.fill(kNoDigit);
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        values[kAlphabet[i]] = static_cast<int8_t>(i);
    return values;
}();

} // namespace

std::string Base64Encode(std::string_view bytes) {
    return QByteArray::fromRawData(bytes.data(), std::ssize(bytes)).toBase64().toStdString();
}

void CBase64Decoder::Decode(std::string_view text, std::string& bytes) {
    for (const char character : text) {
        const int8_t value = kDigitValues[static_cast<uint8_t>(character)];
        if (value == kNoDigit) {
            // The bits short of a byte that stand before the padding are no data.
            if (character == kPadding)
                m_bitCount = 0;
            continue;
        }
        m_bits = (m_bits << kBitsPerDigit | static_cast<uint32_t>(value)) & kKeptBits;
        m_bitCount += kBitsPerDigit;
        if (m_bitCount >= kBitsPerByte) {
            m_bitCount -= kBitsPerByte;
            bytes += static_cast<char>(m_bits >> m_bitCount);
        }
    }
}

std::string Base64Decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    CBase64Decoder().Decode(text, bytes);
    return bytes;
}

} // namespace ks
