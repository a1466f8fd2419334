#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <limits>

namespace ks {

/// An append-only UTF-16LE text log. The file is opened for each write and closed after it, so that
/// the log survives a crash. What cannot be written is lost silently. For one thread at a time.
class CLogFile {
public:
    /// From these levels on, entries carry the time, and also the free memory.
    static constexpr uint32_t kLevelTime = 2;
    static constexpr uint32_t kLevelMemory = 3;

    /// An empty path means "KSUserLog.log" in the program folder.
    explicit CLogFile(const QString& path = {}, uint32_t level = 0);
    virtual ~CLogFile() = default;

    void SetLevel(uint32_t level) { m_level = level; }

    /// The nesting level, never below 0, is the number of tabs before an entry's text.
    void Indent() { SetIndent(m_indent + 1); }
    void Unindent() { SetIndent(m_indent - 1); }
    void SetIndent(int indent) { m_indent = indent > 0 ? indent : 0; }
    int GetIndent() const { return m_indent; }

    /// The number of the last numbered entry.
    uint32_t GetEntryCount() const { return m_entryCount; }
    void ResetEntryCount() { m_entryCount = 0; }

    /// Starts a new line with the number column; further lines of the text are indented below it.
    /// An empty text writes nothing.
    void WriteEntry(QStringView text, bool numbered);

    /// Details of the entry before: every line of the text is indented like a further line of an
    /// entry. An empty text writes nothing.
    void WriteLine(QStringView text);

    /// These two add no line break.
    void WriteCentered(QStringView text, QChar fill, int width);
    void WriteRaw(QStringView text);

    /// CR LF.
    void WriteEmptyLine();

    void DeleteFile();

    /// The file's first `maxCount` lines without their breaks; none when it cannot be read.
    QStringList ReadLines(qsizetype maxCount = std::numeric_limits<qsizetype>::max()) const;

private:
    QString StartEntry();
    QString Continuation() const;

    QString m_path;
    uint32_t m_level;
    uint32_t m_lastTick;
    uint32_t m_entryCount = 0;
    int m_indent = 0;
};

} // namespace ks
