#pragma once

#include "base/log_file.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace ks {

class CEventHandler;
class CRuntimeView;
struct CEventRecord;

/// "KSUserLog.log": what a configuration did, for its author. Callers ask
/// CRuntimeView::IsLogEnabled first. The Log calls write nothing while the log is suppressed.
class CUserLog : public CLogFile {
public:
    explicit CUserLog(CRuntimeView& view);

    /// The calls nest.
    void Suppress() { ++m_suppression; }
    void Unsuppress() { m_suppression -= IsSuppressed() ? 1 : 0; }
    [[nodiscard]] bool IsSuppressed() const { return m_suppression > 0; }

    /// Opens a run: numbering, nesting and suppression begin anew.
    void WriteRunHeader();

    void LogEventQueued(const CEventRecord& record);
    void LogEventStart(const CEventRecord& record);
    void LogEventDone(const CEventRecord& record);

    /// A numbered entry, such as the call of a command.
    void LogText(QStringView text);

    // Details of the entry before. Names and texts are written as given, untranslated.

    void LogLastError();
    void LogError(QStringView text);
    void LogLine(QStringView text);
    void LogValue(QStringView name, QStringView value);
    void LogNumber(QStringView name, int64_t number);
    void LogIteration(int64_t number);
    void LogDictionary(int dictionaryId);

private:
    void LogDetail(QStringView text);
    [[nodiscard]] QString DescribeEventObject(const CEventHandler& handler) const;

    CRuntimeView& m_view;
    int m_suppression = 0;
    int m_runNumber = 0;
};

} // namespace ks
