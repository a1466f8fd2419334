#include "data/transfer/import_errors.h"

#include "base/paths.h"
#include "base/text.h"
#include "base/translate.h"

namespace ks {
namespace {

QString DescribeRefusal(int64_t line, Result result) {
    switch (result) {
    case RESULT_NOT_UNIQUE: return FormatTranslated(u"Строка %d: данные не уникальны", line);
    case RESULT_NEGATIVE_AUTOINCREMENT:
        return FormatTranslated(u"Строка %d: отриц. значение автоинкр. поля", line);
    default:
        return FormatTranslated(u"Строка %d: error (%d): ", line, result) +
               Translate(ResultText(result));
    }
}

} // namespace

CImportErrorLog::CImportErrorLog() : m_file(GetProgramFilePath(u"fileRs.log")) {}

void CImportErrorLog::LogImportError(int64_t line, Result result) {
    if (result != RESULT_OK && m_file.GetEntryCount() < kMaxEntries)
        m_file.WriteEntry(DescribeRefusal(line, result), /*numbered=*/true);
}

void CImportErrorLog::ShowImportErrors(const ErrorListViewer& show) {
    QStringList lines;
    for (const QString& line : m_file.ReadLines()) {
        if (const QString trimmed = TrimW(line); !trimmed.isEmpty())
            lines += trimmed;
    }
    if (!lines.isEmpty())
        show(lines);
    m_file.DeleteFile();
}

} // namespace ks
