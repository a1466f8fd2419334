#pragma once

#include "base/result.h"
#include "platform/files.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

/// Reads a text file line by line through a buffer, without allocating for each line.
class CLineReader {
public:
    /// Starts at the beginning of the file. Fails with a SystemError.
    [[nodiscard]] Result Open(QStringView path);

    /// The next line, of any length, without its LF or CR LF; valid until the next call. Empty at
    /// the end of the file and after a read error, which Error tells apart.
    std::optional<std::string_view> ReadLine();

    /// False when the last line that was read ended with the file instead of a line break.
    bool LineHadBreak() const { return m_hadBreak; }

    /// The bytes of the file that the lines read so far take, for showing progress.
    int64_t Position() const { return m_position; }

    /// RESULT_OK unless opening or reading failed.
    [[nodiscard]] Result Error() const { return m_error; }

private:
    bool ReadBlock();

    platform::CFile m_file;
    std::string m_buffer;
    size_t m_lineStart = 0;
    int64_t m_position = 0;
    Result m_error = RESULT_OK;
    bool m_hadBreak = false;
};

} // namespace ks
