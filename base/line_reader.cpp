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
    size_t lineFeed = m_buffer.find('\n', m_lineStart);
    while (lineFeed == std::string::npos) {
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
    return line;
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
