#include "base/log_file.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/format.h"
#include "base/paths.h"
#include "base/text.h"
#include "base/translate.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/power.h"

#include <QDateTime>

#include <span>
#include <tuple>
#include <utility>

namespace ks {
namespace {

constexpr QStringView kByteOrderMark = u"\uFEFF";
constexpr QStringView kLineBreak = u"\r\n";
constexpr QStringView kEmptyNumberColumn = u"          ";
constexpr size_t kFirstReadSize = 16 * 1024;

QStringList DecodeLines(std::string_view bytes) {
    const QString text = CByteReader(bytes).ReadUtf16(bytes.size() / sizeof(char16_t));
    return SplitLinesW(QStringView(text).sliced(text.startsWith(kByteOrderMark) ? 1 : 0));
}

} // namespace

CLogFile::CLogFile(const QString& path, uint32_t level)
    : m_path(path.isEmpty() ? GetProgramFilePath(u"KSUserLog.log") : path), m_level(level),
      m_lastTick(platform::TickCount()) {}

void CLogFile::WriteEntry(QStringView text, bool numbered) {
    if (text.isEmpty())
        return;
    QString entry = StartEntry();
    entry += numbered ? Format(u"%08u: ", ++m_entryCount) : kEmptyNumberColumn.toString();
    WriteRaw(entry + QString(m_indent, u'\t') + SplitLinesW(text).join(Continuation()));
}

void CLogFile::WriteLine(QStringView text) {
    if (!text.isEmpty())
        WriteRaw(StartEntry() + Continuation() + SplitLinesW(text).join(Continuation()));
}

void CLogFile::WriteCentered(QStringView text, QChar fill, int width) {
    WriteRaw(CenterPadW(text, fill, width));
}

void CLogFile::WriteRaw(QStringView text) {
    platform::CFile file;
    if (file.Open(m_path, platform::OpenMode::Append) != ERROR_SUCCESS)
        return;
    CByteWriter writer;
    if (file.Size() == 0)
        writer.WriteUtf16(kByteOrderMark);
    std::ignore = file.Write(writer.WriteUtf16(text).Bytes());
}

void CLogFile::WriteEmptyLine() {
    WriteRaw(kLineBreak);
}

void CLogFile::DeleteFile() {
    std::ignore = platform::RemoveFile(m_path);
}

QStringList CLogFile::ReadLines(qsizetype maxCount) const {
    platform::CFile file;
    if (file.Open(m_path, platform::OpenMode::Read) != ERROR_SUCCESS)
        return {};

    // A long log is read only as far as needed, in steps that double.
    std::string bytes;
    for (size_t wanted = kFirstReadSize;; wanted *= 2) {
        const size_t known = bytes.size();
        size_t count = 0;
        bytes.resize(wanted);
        const SystemError error = file.Read(std::span(bytes).subspan(known), count);
        bytes.resize(known + count);

        QStringList lines = DecodeLines(bytes);
        if (lines.size() > maxCount)
            return lines.first(maxCount);
        if (error != ERROR_SUCCESS || bytes.size() < wanted) {
            if (lines.last().isEmpty())
                lines.removeLast();
            return lines;
        }
    }
}

QString CLogFile::StartEntry() {
    QString start = kLineBreak.toString();
    if (m_level >= kLevelMemory) {
        start += Format(u"%s: %lu %s\r\n", Translate(u"Свободно памяти"),
                        platform::GetMemoryStatus().available / 1024, Translate(u"КБ"));
    }
    if (m_level >= kLevelTime) {
        const QTime time = platform::LocalTime().time();
        const uint32_t tick = platform::TickCount();
        start += Format(u"%02d:%02d:%02d %08d ", time.hour(), time.minute(), time.second(),
                        tick - std::exchange(m_lastTick, tick));
    }
    return start;
}

QString CLogFile::Continuation() const {
    return kLineBreak.toString().append(kEmptyNumberColumn) + QString(m_indent + 1, u'\t');
}

} // namespace ks
