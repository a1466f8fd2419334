#include "base/zip/zip_format.h"

#include <zlib.h>

namespace ks::zip {
namespace {

CArchiveIo& Io(voidpf stream) {
    return *static_cast<CArchiveIo*>(stream);
}

uint32_t CrcStep(uint32_t crc, uint8_t byte) {
    return get_crc_table()[(crc ^ byte) & 0xFF] ^ crc >> 8;
}

} // namespace

zlib_filefunc64_def CArchiveIo::Functions() {
    zlib_filefunc64_def functions{};
    functions.opaque = this;
    functions.zopen64_file = [](voidpf opaque, const void*, int) { return opaque; };
    functions.zclose_file = [](voidpf, voidpf) { return 0; };
    functions.zerror_file = [](voidpf, voidpf stream) { return Io(stream).m_failed ? 1 : 0; };
    functions.zread_file = [](voidpf, voidpf stream, void* buffer, uLong size) -> uLong {
        CArchiveIo& io = Io(stream);
        size_t count = 0;
        return io.Check(io.m_file.Read({static_cast<char*>(buffer), size}, count)) ? count : 0;
    };
    functions.zwrite_file = [](voidpf, voidpf stream, const void* bytes, uLong size) -> uLong {
        CArchiveIo& io = Io(stream);
        if (!io.m_failed)
            io.Check(io.m_file.Write({static_cast<const char*>(bytes), size}));
        return size;
    };
    functions.ztell64_file = [](voidpf, voidpf stream) -> ZPOS64_T {
        return Io(stream).m_file.Position();
    };
    functions.zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) -> long {
        CArchiveIo& io = Io(stream);
        if (origin != ZLIB_FILEFUNC_SEEK_SET)
            offset += origin == ZLIB_FILEFUNC_SEEK_END ? io.m_file.Size() : io.m_file.Position();
        return io.Check(io.m_file.Seek(static_cast<int64_t>(offset))) ? 0 : -1;
    };
    return functions;
}

bool CArchiveIo::Check(SystemError error) {
    m_failed |= error != ERROR_SUCCESS;
    return error == ERROR_SUCCESS;
}

CCipher::CCipher(std::string_view password) {
    for (const char byte : password)
        Advance(byte);
}

void CCipher::Encrypt(std::span<char> bytes) {
    for (char& byte : bytes) {
        const char key = NextKeyByte();
        Advance(byte);
        byte ^= key;
    }
}

void CCipher::Decrypt(std::span<char> bytes) {
    for (char& byte : bytes) {
        byte ^= NextKeyByte();
        Advance(byte);
    }
}

char CCipher::NextKeyByte() const {
    const uint32_t low = (m_keys[2] & 0xFFFF) | 2;
    return static_cast<char>(low * (low ^ 1) >> 8);
}

void CCipher::Advance(char plain) {
    constexpr uint32_t kMultiplier = 134775813;
    m_keys[0] = CrcStep(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * kMultiplier + 1;
    m_keys[2] = CrcStep(m_keys[2], m_keys[1] >> 24);
}

uint32_t UpdateCrc(uint32_t crc, std::span<const char> bytes) {
    if (bytes.empty())
        return crc; // zlib would start anew on a null pointer.
    return crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

} // namespace ks::zip
