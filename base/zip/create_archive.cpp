#include "base/zip.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/code_pages.h"
#include "base/paths.h"
#include "base/zip/zip_format.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

namespace ks {
namespace zip {
namespace {

constexpr int kDeflateLevel = 8;
constexpr int kDeflateMemoryLevel = 8;

/// Format 2.0 on MS-DOS, which tells readers that the names are in the DOS code page.
constexpr uLong kMadeByDos = 20;

/// Files that are packed already. The case counts.
constexpr std::string_view kStoredExtensions[] = {".Z",   ".zip", ".zoo", ".arc",
                                                  ".lzh", ".arj", ".gz",  ".tgz"};

/// Its bytes are the sink's to change.
using Sink = std::function<bool(std::span<char>)>;

/// Hands the file to the sink in blocks, from its start. The last block is empty.
bool ForEachBlock(platform::CFile& file, const Sink& sink) {
    if (file.Seek(0) != ERROR_SUCCESS)
        return false;
    std::array<char, kBlockSize> block;
    size_t count = 0;
    do {
        if (file.Read(block, count) != ERROR_SUCCESS || !sink(std::span(block).first(count)))
            return false;
    } while (count > 0);
    return true;
}

/// 0 where the file has no four bytes.
uint32_t ReadWordAt(platform::CFile& file, int64_t offset) {
    std::array<char, sizeof(uint32_t)> bytes;
    size_t count = 0;
    if (file.Seek(offset) != ERROR_SUCCESS || file.Read(bytes, count) != ERROR_SUCCESS)
        return 0;
    return CByteReader({bytes.data(), count}).Read<uint32_t>();
}

/// Recognises DOS and Windows programs by their headers.
bool IsExecutable(platform::CFile& file) {
    constexpr uint32_t kDosSignature = 0x5A4D;                                 // "MZ"
    constexpr uint32_t kHeaderSignatures[] = {0x4550, 0x454E, 0x454C, 0x5A4D}; // PE, NE, LE, MZ
    constexpr int64_t kHeaderOffsetField = 0x3C;
    constexpr int64_t kMinHeaderSize = 52;

    if ((ReadWordAt(file, 0) & 0xFFFF) != kDosSignature)
        return false;
    const int64_t header = ReadWordAt(file, kHeaderOffsetField);
    return header + kMinHeaderSize < file.Size() &&
           std::ranges::count(kHeaderSignatures, ReadWordAt(file, header)) != 0;
}

zip_fileinfo EntryInfo(platform::CFile& file, const platform::FileInfo& source) {
    // A DOS date holds only the years from 1980 to 2107.
    const QDateTime local = std::clamp(
        QDateTime::fromSecsSinceEpoch(
            source.writeTime + std::chrono::seconds(platform::UtcOffset()).count(), Qt::UTC),
        QDate(1980, 1, 1).startOfDay(Qt::UTC), QDate(2107, 12, 31).endOfDay(Qt::UTC));

    zip_fileinfo info{};
    info.tmz_date.tm_year = local.date().year();
    info.tmz_date.tm_mon = local.date().month() - 1;
    info.tmz_date.tm_mday = local.date().day();
    info.tmz_date.tm_hour = local.time().hour();
    info.tmz_date.tm_min = local.time().minute();
    info.tmz_date.tm_sec = local.time().second();
    info.external_fa = kDosArchive | kUnixRegular | kUnixOwnerRead |
                       (source.isReadOnly ? kDosReadOnly : kUnixOwnerWrite) |
                       (IsExecutable(file) ? kUnixOwnerExecute : 0);
    return info;
}

/// The flags are those of the local header, also in the directory's shorter field.
std::string TimestampField(std::initializer_list<int64_t> times) {
    CByteWriter writer;
    writer.Write<uint16_t>(kTimestampFieldId)
        .Write<uint16_t>(1 + times.size() * sizeof(uint32_t))
        .Write<uint8_t>(kHasWriteTime | kHasAccessTime | kHasCreationTime);
    for (const int64_t time : times)
        writer.Write<uint32_t>(time);
    return writer.Take();
}

/// One work area for all the entries of an archive.
class CDeflater {
public:
    CDeflater() {
        deflateInit2(&m_stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, kDeflateMemoryLevel,
                     Z_DEFAULT_STRATEGY);
    }
    CDeflater(const CDeflater&) = delete;
    CDeflater& operator=(const CDeflater&) = delete;
    ~CDeflater() { deflateEnd(&m_stream); }

    /// An empty input ends the entry; the next call starts a new one.
    bool Deflate(std::span<char> input, const Sink& sink) {
        std::array<char, kBlockSize> output;
        m_stream.next_in = reinterpret_cast<Bytef*>(input.data());
        m_stream.avail_in = input.size();
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(output.data());
            m_stream.avail_out = output.size();
            if (deflate(&m_stream, input.empty() ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR ||
                !sink(std::span(output).first(output.size() - m_stream.avail_out))) {
                return false;
            }
        } while (m_stream.avail_out == 0);
        return !input.empty() || deflateReset(&m_stream) == Z_OK;
    }

private:
    z_stream m_stream{};
};

class CEntryWriter {
public:
    CEntryWriter(zipFile archive, std::string_view password)
        : m_archive(archive), m_password(password) {}

    bool AddFile(QStringView path) {
        const std::string name =
            Win1251ToCp866(WideToAnsi(SplitPath(path.toString().replace(u'/', u'\\')).name));
        const bool stored = std::ranges::any_of(
            kStoredExtensions, [&](std::string_view suffix) { return name.ends_with(suffix); });
        const auto source = platform::GetFileInfo(path);
        platform::CFile file;
        return source && name.size() <= kMaxNameSize &&
               file.Open(path, platform::OpenMode::Read) == ERROR_SUCCESS &&
               OpenEntry(name, EntryInfo(file, *source), *source, stored) &&
               WriteEntry(file, stored);
    }

private:
    bool OpenEntry(const std::string& name, const zip_fileinfo& info,
                   const platform::FileInfo& source, bool stored) {
        // The host keeps no creation time, so the write time stands in for it.
        const std::string local =
            TimestampField({source.writeTime, source.accessTime, source.writeTime});
        const std::string central = TimestampField({source.writeTime});
        constexpr int kRaw = 1;
        const bool large = source.size > INT32_MAX;
        return zipOpenNewFileInZip4_64(
                   m_archive, name.c_str(), &info, local.data(), local.size(), central.data(),
                   central.size(), nullptr, stored ? kMethodStored : Z_DEFLATED,
                   stored ? 0 : kDeflateLevel, kRaw, -MAX_WBITS, kDeflateMemoryLevel,
                   Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByDos,
                   m_password.empty() ? 0 : kFlagEncrypted, large) == ZIP_OK;
    }

    bool WriteEntry(platform::CFile& file, bool stored) {
        if (!m_password.empty() && !StartEncryption(file))
            return false;
        const Sink write = [this](std::span<char> bytes) { return Write(bytes); };
        uint32_t crc = 0;
        uint64_t size = 0;
        const bool written = ForEachBlock(file, [&](std::span<char> block) {
            crc = UpdateCrc(crc, block);
            size += block.size();
            return stored ? Write(block) : m_deflater.Deflate(block, write);
        });
        return written && zipCloseFileInZipRaw64(m_archive, size, crc) == ZIP_OK;
    }

    /// The cipher's header ends with a byte of the checksum, which takes a pass of its own.
    bool StartEncryption(platform::CFile& file) {
        uint32_t crc = 0;
        const bool read = ForEachBlock(file, [&](std::span<char> block) {
            crc = UpdateCrc(crc, block);
            return true;
        });
        std::array<char, CCipher::kHeaderSize> header;
        for (char& byte : header)
            byte = static_cast<char>(QRandomGenerator::system()->generate());
        header.back() = static_cast<char>(crc >> 24);
        m_cipher.emplace(m_password);
        return read && Write(header);
    }

    bool Write(std::span<char> bytes) {
        if (m_cipher)
            m_cipher->Encrypt(bytes);
        return zipWriteInFileInZip(m_archive, bytes.data(), bytes.size()) == ZIP_OK;
    }

    zipFile m_archive;
    std::string_view m_password;
    std::optional<CCipher> m_cipher;
    CDeflater m_deflater;
};

bool WriteArchive(const QStringList& files, QStringView archivePath, std::string_view password) {
    platform::CAtomicFile file;
    if (file.Open(archivePath) != ERROR_SUCCESS)
        return false;
    CArchiveIo io(file.File());
    zlib_filefunc64_def functions = io.Functions();
    zipFile archive = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!archive)
        return false;

    CEntryWriter writer(archive, password);
    const bool added =
        std::ranges::all_of(files, [&](const QString& path) { return writer.AddFile(path); });
    const bool closed = zipClose(archive, nullptr) == ZIP_OK && !io.Failed();
    // The entries before a source that cannot be read are kept.
    return closed && file.Commit() == ERROR_SUCCESS && added;
}

} // namespace
} // namespace zip

Result CreateZipArchive(const QStringList& files, QStringView archivePath,
                        std::string_view password, bool deleteSources) {
    if (!zip::WriteArchive(files, archivePath, password))
        return RESULT_ARCHIVE_CREATE_FAILED;
    for (const QString& path : files) {
        if (deleteSources && !platform::IsSameFile(path, archivePath))
            std::ignore = platform::RemoveFile(path);
    }
    return RESULT_OK;
}

} // namespace ks
