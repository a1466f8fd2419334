#include "base/line_reader.h"

#include <span>

namespace ks {
namespace {

constexpr size_t kBlockSize = 64 * 1024;

} // namespace

Result CLineReader::Open(QStringView path) {
    *this = CLineReader();
    m_error = m_file.Open(path, platform::OpenMode::Read);
    return m_error;
}

std::optional<std::string_view> CLineReader::ReadLine() {
    m_tooLong = false;
    size_t lineFeed = m_buffer.find('\n', m_lineStart);
    while (lineFeed == std::string::npos) {
        // The byte past the bound may still be the CR before the line feed of a line within it.
        if (m_buffer.size() - m_lineStart > kMaxLineLength + 1)
            return SkipLongLine();
        const size_t searched = m_buffer.size() - m_lineStart;
        if (!ReadBlock())
            break;
        lineFeed = m_buffer.find('\n', searched);
    }
    // A line that a read error cut short must not pass for a whole one.
    if (m_error != RESULT_OK || m_lineStart == m_buffer.size())
        return std::nullopt;

    m_hadBreak = lineFeed != std::string::npos;
    const size_t end = m_hadBreak ? lineFeed + 1 : m_buffer.size();
    std::string_view line = std::string_view(m_buffer).substr(m_lineStart, end - m_lineStart);
    m_lineStart = end;
    m_position += std::ssize(line);
    if (m_hadBreak)
        line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
    if (line.size() <= kMaxLineLength)
        return line;
    m_tooLong = true;
    return std::string_view();
}

/// Drops the rest of a line that is over the bound, block by block, up to its line break.
std::optional<std::string_view> CLineReader::SkipLongLine() {
    m_tooLong = true;
    for (;;) {
        const size_t lineFeed = m_buffer.find('\n', m_lineStart);
        const size_t end = lineFeed == std::string::npos ? m_buffer.size() : lineFeed + 1;
        m_position += static_cast<int64_t>(end - m_lineStart);
        m_lineStart = end;
        if (lineFeed != std::string::npos) {
            m_hadBreak = true;
            return std::string_view();
        }
        if (!ReadBlock())
            break;
    }
    m_hadBreak = false;
    if (m_error != RESULT_OK)
        return std::nullopt;
    return std::string_view();
}

/// Moves the unread bytes to the start of the buffer and appends a block; false when none is left.
bool CLineReader::ReadBlock() {
    if (!m_file.IsOpen() || m_error != RESULT_OK)
        return false;
    m_buffer.erase(0, m_lineStart);
    m_lineStart = 0;
    const size_t kept = m_buffer.size();
    m_buffer.resize(kept + kBlockSize);
    size_t count = 0;
    m_error = m_file.Read(std::span(m_buffer).subspan(kept), count);
    m_buffer.resize(kept + count);
    return m_error == RESULT_OK && count > 0;
}

} // namespace ks
