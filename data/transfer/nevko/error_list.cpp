#include "data/transfer/nevko/error_list.h"

#include "base/log_file.h"
#include "base/paths.h"
#include "base/translate.h"
#include "platform/literals.h"

#include <utility>

namespace ks {

void CNevkoErrorList::AddError(const QString& message) {
    if (m_entries.size() >= kMaxErrors)
        return;
    m_entries += m_line ? Format(u"[%s]: %s %d: %s", m_path, Translate(u"СТРОКА"), *m_line, message)
                        : Format(u"[%s]: %s", m_path, message);
    if (m_entries.size() == kMaxErrors) {
        m_entries += Translate(
            u"Достигнут предел числа ошибок. Исправьте имеющиеся ошибки и повторите загрузку.");
    }
}

void CNevkoErrorList::ReportErrors(const ErrorListViewer& show) {
    CLogFile log(GetProgramFilePath(u"KS_LoadFromRMK.log"));
    if (const QStringList entries = std::exchange(m_entries, {}); !entries.isEmpty()) {
        log.WriteRaw(entries.join(u"\r\n") + u"\r\n"_s);
        show(entries);
    }
    log.DeleteFile();
}

} // namespace ks
