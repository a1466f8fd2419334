#pragma once

#include <QSet>
#include <QString>

namespace ks {

/// The names that the files of one received message take in its folder, its attachments and what
/// is unpacked from its archives alike. The mapper of paths ignores case, so two names that differ
/// only in case would share a file.
class CStoredNames {
public:
    /// The name itself, or else the first of "data (2).txt", "data (3).txt"... that this message
    /// has not taken, in any case. The number goes before the extension of the last part of a path
    /// such as "folder\data.txt". Taken from now on.
    [[nodiscard]] QString Take(const QString& name);

private:
    [[nodiscard]] bool IsTaken(const QString& name) const;

    /// Case-folded.
    QSet<QString> m_taken;
};

} // namespace ks
