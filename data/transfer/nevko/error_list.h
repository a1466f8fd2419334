#pragma once

#include "data/transfer/import_errors.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ks {

/// What went wrong in one run of the cash-register loader, each entry with its place.
class CNevkoErrorList {
public:
    /// One more entry says that the limit was reached.
    static constexpr int kMaxErrors = 1000;

    void SetFile(const QString& path) { m_path = path; }
    /// From 1; empty for errors that concern the file as a whole.
    void SetLine(std::optional<int64_t> line) { m_line = line; }
    /// The message is translated already.
    void AddError(const QString& message);

    /// Shows the entries, if there are any, and forgets them. "KS_LoadFromRMK.log" in the program
    /// folder holds them for as long as they are shown.
    void ReportErrors(const ErrorListViewer& show);

private:
    QString m_path;
    std::optional<int64_t> m_line;
    QStringList m_entries;
};

} // namespace ks
