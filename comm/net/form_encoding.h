#pragma once

#include <string>
#include <string_view>

/// The 8-bit encodings of dictionary transfers. Servers expect exactly these.
namespace ks {

/// Appends the marker and the byte's two upper-case hexadecimal digits.
void AppendHexEscape(std::string& output, char marker, char byte);

/// Escapes the bytes up to the blank and "#%&*+<>"; "=", ";" and Cyrillic letters stay.
[[nodiscard]] std::string PercentEncode(std::string_view bytes);

/// Turns each "%XX" into its byte. "+" stays, and so does a "%" without two hexadecimal digits.
[[nodiscard]] std::string PercentDecodeA(std::string_view text);

/// Writes records as lines in which every field is closed by a separator.
class CRecordTextEncoder {
public:
    /// An empty separator selects the escaped form: ";" closes a field, and a field's own CR, LF
    /// and ";" become "%XX". A field's "%" is never escaped.
    explicit CRecordTextEncoder(std::string_view separator)
        : m_separator(separator), m_escapes(separator.empty()) {}
    /// Never escapes: with an empty separator the fields simply follow each other.
    [[nodiscard]] static CRecordTextEncoder Plain(std::string_view separator);

    void AddField(std::string_view text);
    void EndRecord() { m_output += "\r\n"; }
    void Reset() { m_output.clear(); }

    [[nodiscard]] const std::string& GetOutput() const { return m_output; }

private:
    std::string m_separator;
    bool m_escapes;
    std::string m_output;
};

} // namespace ks
