#include "base/zip.h"

#include "base/byte_reader.h"
#include "base/code_pages.h"
#include "base/paths.h"
#include "base/text.h"
#include "base/zip/zip_format.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <QDateTime>
#include <QScopeGuard>

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

namespace ks {
namespace zip {
namespace {

/// The systems that keep DOS attributes in an entry: MS-DOS, Macintosh, NTFS and VFAT.
constexpr uLong kDosAttributeHosts[] = {0, 7, 11, 14};

using Sink = std::function<bool(std::string_view)>;

struct FileTimes {
    int64_t write = 0;
    int64_t access = 0;
};

bool StartsWithDrive(QStringView path) {
    return path.size() >= 2 && path[1] == u':';
}

/// Drops whatever would lead out of the folder that the name is joined to.
QString RelativePath(QString name) {
    QStringList parts;
    for (QString part : name.replace(u'/', u'\\').split(u'\\')) {
        while (parts.isEmpty() && StartsWithDrive(part))
            part.remove(0, 2);
        if (part == u"..")
            parts.clear();
        else if (!part.isEmpty())
            parts += part;
    }
    return parts.join(u'\\');
}

uint32_t DosAttributes(const unz_file_info64& info) {
    if (std::ranges::count(kDosAttributeHosts, info.version >> 8) != 0)
        return info.external_fa & 0xFF;
    return ((info.external_fa & kUnixFolder) != 0 ? kDosFolder : 0) |
           ((info.external_fa & kUnixOwnerWrite) == 0 ? kDosReadOnly : 0);
}

/// Empty when the entry's DOS date is no date.
std::optional<FileTimes> DosTimes(const unz_file_info64& info) {
    const tm_unz& stored = info.tmu_date;
    const QDate date(stored.tm_year, stored.tm_mon + 1, stored.tm_mday);
    const QTime time(stored.tm_hour, stored.tm_min, stored.tm_sec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const int64_t seconds = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() -
                            std::chrono::seconds(platform::UtcOffset()).count();
    return FileTimes{seconds, seconds};
}

/// The content of the extra field of that id among `fields`; empty when there is none.
std::string FindExtraField(std::string_view fields, uint16_t wantedId) {
    for (CByteReader reader(fields); !reader.AtEnd();) {
        const auto id = reader.Read<uint16_t>();
        const std::string_view content = reader.ReadBytes(reader.Read<uint16_t>());
        if (reader.Ok() && id == wantedId)
            return std::string(content);
    }
    return {};
}

/// The content of an extra field of the open entry's local header; empty when it has none.
std::string LocalExtraField(unzFile archive, uint16_t wantedId) {
    std::string fields(std::max(unzGetLocalExtrafield(archive, nullptr, 0), 0), '\0');
    if (unzGetLocalExtrafield(archive, fields.data(), fields.size()) < 0)
        return {};
    return FindExtraField(fields, wantedId);
}

std::optional<QString> ValidUtf8(std::string_view bytes) {
    std::optional<QString> text = ValidUtf8ToWide(bytes);
    return text && !text->isEmpty() ? text : std::nullopt;
}

/// UTF-8 when the archive says so, by the entry's flag or by a Unicode Path field that was made for
/// this very name; else cp866. Unmarked bytes are never guessed at: cp866 can look like UTF-8.
QString EntryName(const unz_file_info64& info, std::string_view stored,
                  std::string_view centralFields) {
    const std::string_view name = UpToZero(stored);
    if ((info.flag & kFlagUtf8Names) != 0) {
        if (std::optional<QString> utf8 = ValidUtf8(name))
            return *std::move(utf8);
    }
    const std::string field = FindExtraField(centralFields, kUnicodePathFieldId);
    CByteReader reader(field);
    const auto version = reader.Read<uint8_t>();
    const auto nameCrc = reader.Read<uint32_t>();
    if (reader.Ok() && version == kUnicodePathVersion && nameCrc == UpdateCrc(0, stored)) {
        if (std::optional<QString> utf8 = ValidUtf8(UpToZero(reader.ReadBytes(reader.Remaining()))))
            return *std::move(utf8);
    }
    return AnsiToWide(Cp866ToWin1251(name));
}

std::optional<FileTimes> EntryTimes(unzFile archive, const unz_file_info64& info) {
    std::optional<FileTimes> times = DosTimes(info);
    const std::string field = LocalExtraField(archive, kTimestampFieldId);
    CByteReader reader(field);
    const auto announced = reader.Read<uint8_t>();
    for (const auto& [flag, member] : {std::pair(kHasWriteTime, &FileTimes::write),
                                       std::pair(kHasAccessTime, &FileTimes::access)}) {
        if ((announced & flag) == 0 || reader.Remaining() < sizeof(uint32_t))
            continue;
        const int64_t seconds = reader.Read<uint32_t>();
        times = times.value_or(FileTimes{seconds, seconds});
        (*times).*member = seconds;
    }
    return times;
}

/// The open entry's data, decrypted but still compressed.
class CEntrySource {
public:
    explicit CEntrySource(unzFile archive) : m_archive(archive) {}

    /// False for most wrong passwords; the checksum catches the rest.
    bool Unlock(const unz_file_info64& info, std::string_view password) {
        m_cipher.emplace(password);
        const std::span<char> header = Read(CCipher::kHeaderSize);
        const uLong check =
            (info.flag & kFlagDataDescriptor) != 0 ? info.dosDate >> 8 : info.crc >> 24;
        return header.size() == CCipher::kHeaderSize && header.back() == static_cast<char>(check);
    }

    /// Empty at the end and on failure; valid until the next call.
    std::span<char> Read(size_t size = kBlockSize) {
        const int count = unzReadCurrentFile(m_archive, m_block.data(), size);
        const auto bytes = std::span(m_block).first(std::max(count, 0));
        if (m_cipher)
            m_cipher->Decrypt(bytes);
        return bytes;
    }

private:
    unzFile m_archive;
    std::optional<CCipher> m_cipher;
    std::array<char, kBlockSize> m_block;
};

bool CopyStored(CEntrySource& source, const Sink& sink) {
    for (auto block = source.Read(); !block.empty(); block = source.Read()) {
        if (!sink({block.data(), block.size()}))
            return false;
    }
    return true;
}

bool Inflate(CEntrySource& source, const Sink& sink) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    const auto cleanUp = qScopeGuard([&] { inflateEnd(&stream); });

    std::array<char, kBlockSize> output;
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.avail_in == 0) {
            const std::span<char> input = source.Read();
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = input.size();
        }
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = output.size();
        status = inflate(&stream, Z_NO_FLUSH);
        if (!sink({output.data(), output.size() - stream.avail_out}))
            return false;
    }
    return status == Z_STREAM_END;
}

/// Replaces the file once the open entry's data has the size and checksum that it should have.
bool WriteEntryData(unzFile archive, const unz_file_info64& info, std::string_view password,
                    QStringView path) {
    CEntrySource source(archive);
    if ((info.flag & kFlagEncrypted) != 0 && !source.Unlock(info, password))
        return false;
    platform::CAtomicFile file;
    if (file.Open(path) != ERROR_SUCCESS)
        return false;

    uint32_t crc = 0;
    uint64_t size = 0;
    const Sink sink = [&](std::string_view bytes) {
        crc = UpdateCrc(crc, bytes);
        size += bytes.size();
        return size <= info.uncompressed_size && file.Write(bytes) == ERROR_SUCCESS;
    };
    const bool unpacked = info.compression_method == kMethodStored
                              ? CopyStored(source, sink)
                              : info.compression_method == Z_DEFLATED && Inflate(source, sink);
    return unpacked && size == info.uncompressed_size && crc == info.crc &&
           file.Commit() == ERROR_SUCCESS;
}

bool ExtractFile(unzFile archive, const unz_file_info64& info, std::string_view password,
                 QStringView path) {
    constexpr int kRaw = 1;
    if (unzOpenCurrentFile2(archive, nullptr, nullptr, kRaw) != UNZ_OK)
        return false;
    const auto closeEntry = qScopeGuard([&] { unzCloseCurrentFile(archive); });
    const std::optional<FileTimes> times = EntryTimes(archive, info);

    const auto old = platform::GetFileInfo(path);
    const bool wasReadOnly = old && !old->isFolder && old->isReadOnly;
    if (wasReadOnly && platform::SetReadOnly(path, false) != ERROR_SUCCESS)
        return false;
    const bool written = WriteEntryData(archive, info, password, path);

    // A card or share may keep neither times nor attributes; the data is what counts.
    if (written && times)
        std::ignore = platform::SetFileTimes(path, times->write, times->access);
    if (written ? (DosAttributes(info) & kDosReadOnly) != 0 : wasReadOnly)
        std::ignore = platform::SetReadOnly(path, true);
    return written;
}

bool ExtractCurrentEntry(unzFile archive, std::string_view password, QStringView folder,
                         const EntryPlacement& place) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename > kMaxNameSize) {
        return false;
    }
    std::string storedName(info.size_filename, '\0');
    std::string fields(info.size_file_extra, '\0');
    if (unzGetCurrentFileInfo64(archive, nullptr, storedName.data(), storedName.size(),
                                fields.data(), fields.size(), nullptr, 0) != UNZ_OK)
        return false;

    const QString name = EntryName(info, storedName, fields);
    const QString relative = RelativePath(name);
    if ((DosAttributes(info) & kDosFolder) != 0 || name.endsWith(u'/') || name.endsWith(u'\\'))
        return platform::CreateFolders(JoinPath(folder, relative)) == ERROR_SUCCESS;
    if (relative.isEmpty())
        return false;
    const QString path = JoinPath(folder, place ? RelativePath(place(relative)) : relative);
    return platform::CreateFolders(SplitPath(path).folder) == ERROR_SUCCESS &&
           ExtractFile(archive, info, password, path);
}

bool ExtractAll(platform::CFile& file, std::string_view password, QStringView folder,
                const EntryPlacement& place) {
    CArchiveIo io(file);
    zlib_filefunc64_def functions = io.Functions();
    unzFile archive = unzOpen2_64("", &functions);
    if (!archive)
        return false;
    const auto closeArchive = qScopeGuard([&] { unzClose(archive); });

    unz_global_info64 info{};
    if (unzGetGlobalInfo64(archive, &info) != UNZ_OK)
        return false;
    for (ZPOS64_T i = 0; i < info.number_entry; ++i) {
        const int moved = i == 0 ? unzGoToFirstFile(archive) : unzGoToNextFile(archive);
        if (moved != UNZ_OK || !ExtractCurrentEntry(archive, password, folder, place))
            return false;
    }
    return true;
}

} // namespace
} // namespace zip

Result ExtractZipArchive(QStringView archivePath, std::string_view password, QStringView folder,
                         const EntryPlacement& place) {
    platform::CFile file;
    const bool extracted =
        file.Open(archivePath, platform::OpenMode::Read) == ERROR_SUCCESS &&
        zip::ExtractAll(file, password, folder.isEmpty() ? u"\\" : folder, place);
    return extracted ? RESULT_OK : RESULT_ARCHIVE_EXTRACT_FAILED;
}

} // namespace ks
