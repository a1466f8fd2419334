#pragma once

#include <QString>

#include <string>

namespace ks {

/// A dictionary as a text file, on the terminal, a share or an FTP server.
struct DelimitedFile {
    int dictionaryId = -1;
    /// A terminal path or an "ftp://" URL.
    QString path;
    /// An empty file that says that the data is complete; may be left out.
    QString flagPath;
    /// Windows-1251, of any length.
    std::string separator;
    /// See column_map.h; empty for all fields in their order.
    QString columnMap;
};

} // namespace ks
