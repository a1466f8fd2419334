#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

/// The standard alphabet with "=" padding, in one line.
std::string Base64Encode(std::string_view bytes);

/// Reads base64 that may come in pieces cut anywhere, even inside a group. Characters outside the
/// alphabet are ignored, as RFC 2045 asks: line ends, and the blanks that gateways leave at their
/// ends. Padding ends a group; what follows it starts a new one.
class CBase64Decoder {
public:
    /// Appends the whole bytes that the text completes; a partial last group gives its whole bytes.
    void Decode(std::string_view text, std::string& bytes);

private:
    uint32_t m_bits = 0;
    int m_bitCount = 0;
};

/// One text, decoded as CBase64Decoder reads it.
std::string Base64Decode(std::string_view text);

} // namespace ks
