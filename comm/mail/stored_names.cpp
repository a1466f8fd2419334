#include "comm/mail/stored_names.h"

#include "base/format.h"

namespace ks {

QString CStoredNames::Take(const QString& name) {
    const qsizetype lastPart = name.lastIndexOf(u'\\') + 1;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that starts with its only dot has no extension.
    const qsizetype stemLength = dot > lastPart ? dot : name.size();
    QString free = name;
    for (int number = 2; IsTaken(free); ++number)
        free = name.first(stemLength) + Format(u" (%d)", number) + name.mid(stemLength);
    m_taken.insert(free.toCaseFolded());
    return free;
}

bool CStoredNames::IsTaken(const QString& name) const {
    return m_taken.contains(name.toCaseFolded());
}

} // namespace ks
