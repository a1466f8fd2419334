#pragma once

#include "base/result.h"

#include <QStringList>
#include <QStringView>

#include <functional>
#include <string_view>

/// Zip archives with entry names in the DOS Cyrillic code page. A password is Windows-1251 text and
/// selects the traditional zip encryption.
namespace ks {

/// Gives the path, relative to the folder, that a file entry is stored under, from the one that
/// its name leads to ("folder\name"). It may not lead out of the folder.
using EntryPlacement = std::function<QString(const QString& relativePath)>;

/// Unpacks every entry inside `folder`, whatever its name says, each file under the path that
/// `place` gives, or else its own. An existing file, read-only or not, is replaced only once its
/// entry has passed the checksum. RESULT_ARCHIVE_EXTRACT_FAILED stops at the first bad entry; the
/// ones before it stay.
[[nodiscard]] Result ExtractZipArchive(QStringView archivePath, std::string_view password,
                                       QStringView folder, const EntryPlacement& place = {});

/// Packs the files under their names without folders; an empty password means no encryption. The
/// sources are deleted only when the whole archive is on the disk. Fails with
/// RESULT_ARCHIVE_CREATE_FAILED.
[[nodiscard]] Result CreateZipArchive(const QStringList& files, QStringView archivePath,
                                      std::string_view password, bool deleteSources);

} // namespace ks
