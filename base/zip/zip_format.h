#pragma once

#include "platform/files.h"

#include <minizip/ioapi.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

/// What reading and writing archives share. minizip handles only their structure: it cannot be
/// trusted with passwords, so the entries' data passes through it raw.
namespace ks::zip {

constexpr size_t kBlockSize = 16384;
constexpr size_t kMaxNameSize = 260;

constexpr int kMethodStored = 0;
constexpr uint32_t kFlagEncrypted = 0x01;
constexpr uint32_t kFlagDataDescriptor = 0x08;
/// The entry's name and comment are UTF-8.
constexpr uint32_t kFlagUtf8Names = 0x800;

// An entry's external attributes: DOS bits in the low byte, a Unix mode in the high half.
constexpr uint32_t kDosReadOnly = 0x01;
constexpr uint32_t kDosFolder = 0x10;
constexpr uint32_t kDosArchive = 0x20;
constexpr uint32_t kUnixRegular = 0100000u << 16;
constexpr uint32_t kUnixFolder = 040000u << 16;
constexpr uint32_t kUnixOwnerRead = 0400u << 16;
constexpr uint32_t kUnixOwnerWrite = 0200u << 16;
constexpr uint32_t kUnixOwnerExecute = 0100u << 16;

// The extended-timestamp field: a flag byte, then the times that it announces.
constexpr uint16_t kTimestampFieldId = 0x5455;
constexpr uint8_t kHasWriteTime = 1;
constexpr uint8_t kHasAccessTime = 2;
constexpr uint8_t kHasCreationTime = 4;

// The Unicode Path field: a version byte, the CRC-32 of the name beside it, then the name in UTF-8.
constexpr uint16_t kUnicodePathFieldId = 0x7075;
constexpr uint8_t kUnicodePathVersion = 1;

/// Lets minizip work on an open file. A failed write is only remembered here: minizip overlooks
/// some, and leaks memory after others.
class CArchiveIo {
public:
    explicit CArchiveIo(platform::CFile& file) : m_file(file) {}

    /// They refer to this object. The path that minizip is given with them is ignored.
    zlib_filefunc64_def Functions();

    [[nodiscard]] bool Failed() const { return m_failed; }

private:
    bool Check(SystemError error);

    platform::CFile& m_file;
    bool m_failed = false;
};

/// The traditional zip stream cipher, for one entry.
class CCipher {
public:
    /// An entry's data starts with this many bytes: random ones, then one to check the password by.
    static constexpr size_t kHeaderSize = 12;

    explicit CCipher(std::string_view password);

    void Encrypt(std::span<char> bytes);
    void Decrypt(std::span<char> bytes);

private:
    char NextKeyByte() const;
    void Advance(char plain);

    std::array<uint32_t, 3> m_keys{0x12345678, 0x23456789, 0x34567890};
};

/// Starts from 0.
uint32_t UpdateCrc(uint32_t crc, std::span<const char> bytes);

} // namespace ks::zip
