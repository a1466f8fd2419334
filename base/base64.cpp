#include "base/base64.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace ks {
namespace {

constexpr int8_t kNoDigit = -1;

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

std::string Base64Decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int bitCount = 0;
    for (const char character : text) {
        if (character == '\r' || character == '\n')
            continue;
        const int8_t value = kDigitValues[static_cast<uint8_t>(character)];
        if (value == kNoDigit)
            break;
        bits = bits << 6 | value;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>(bits >> bitCount);
        }
    }
    return bytes;
}

} // namespace ks
