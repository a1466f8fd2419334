#pragma once

#include "base/result.h"
#include "platform/files.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

/// Reads a text file line by line through a buffer, without allocating for each line. No line may
/// take more than a bound, so that a file without line breaks (a binary file picked by mistake, or
/// one with CR-only line ends) cannot take the memory that the rest of the program needs.
class CLineReader {
public:
    /// The longest line kept, without its line break: 1 MiB. Dictionary records are lines of at
    /// most some kilobytes (the cash-register format reads its lines in 2047 bytes, the text import
    /// in pieces of 1024), so this is far above any real record and still small next to the
    /// terminal's memory.
    static constexpr size_t kMaxLineLength = size_t{1} << 20;

    /// Starts at the beginning of the file. Fails with a SystemError.
    [[nodiscard]] Result Open(QStringView path);

    /// The next line without its LF or CR LF; valid until the next call. Empty at the end of the
    /// file and after a read error, which Error tells apart. A line longer than the bound is read
    /// to its end and given as an empty line for which LineWasTooLong is true.
    std::optional<std::string_view> ReadLine();

    /// False when the last line that was read ended with the file instead of a line break.
    bool LineHadBreak() const { return m_hadBreak; }

    /// True when the last line that was read was over the bound and so was dropped.
    bool LineWasTooLong() const { return m_tooLong; }

    /// The bytes of the file that the lines read so far take, for showing progress.
    int64_t Position() const { return m_position; }

    /// RESULT_OK unless opening or reading failed.
    [[nodiscard]] Result Error() const { return m_error; }

private:
    bool ReadBlock();
    std::optional<std::string_view> SkipLongLine();

    platform::CFile m_file;
    std::string m_buffer;
    size_t m_lineStart = 0;
    int64_t m_position = 0;
    Result m_error = RESULT_OK;
    bool m_hadBreak = false;
    bool m_tooLong = false;
};

} // namespace ks
