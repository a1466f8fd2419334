#include "comm/net/form_encoding.h"

#include "base/text.h"

namespace ks {
namespace {

constexpr std::string_view kReservedInForms = "#%&*+<>";
constexpr std::string_view kReservedInFields = "\r\n;";
constexpr char kEscapedFieldEnd = ';';

template <typename Predicate>
void AppendEscaped(std::string& output, std::string_view bytes, Predicate needsEscape) {
    for (const char byte : bytes) {
        if (needsEscape(byte))
            AppendHexEscape(output, '%', byte);
        else
            output += byte;
    }
}

} // namespace

void AppendHexEscape(std::string& output, char marker, char byte) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const auto value = static_cast<unsigned char>(byte);
    output += {marker, kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string PercentEncode(std::string_view bytes) {
    std::string output;
    output.reserve(2 * bytes.size());
    AppendEscaped(output, bytes, [](char byte) {
        return static_cast<unsigned char>(byte) <= ' ' ||
               kReservedInForms.find(byte) != std::string_view::npos;
    });
    return output;
}

std::string PercentDecodeA(std::string_view text) {
    const auto isDigitAt = [text](size_t i) {
        return i < text.size() && HexDigitValue(static_cast<unsigned char>(text[i]));
    };
    std::string bytes;
    bytes.reserve(text.size());
    size_t copied = 0;
    for (size_t i = text.find('%'); i != text.npos; i = text.find('%', i + 1)) {
        if (!isDigitAt(i + 1) || !isDigitAt(i + 2))
            continue;
        bytes += text.substr(copied, i - copied);
        bytes += static_cast<char>(HexPairToByte(text[i + 1], text[i + 2]));
        copied = i + 3;
    }
    bytes += text.substr(copied);
    return bytes;
}

CRecordTextEncoder CRecordTextEncoder::Plain(std::string_view separator) {
    CRecordTextEncoder encoder(separator);
    encoder.m_escapes = false;
    return encoder;
}

void CRecordTextEncoder::AddField(std::string_view text) {
    if (!m_escapes) {
        m_output.append(text).append(m_separator);
        return;
    }
    AppendEscaped(m_output, text,
                  [](char byte) { return kReservedInFields.find(byte) != std::string_view::npos; });
    m_output += kEscapedFieldEnd;
}

} // namespace ks
