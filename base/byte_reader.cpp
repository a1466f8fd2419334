#include "base/byte_reader.h"

namespace ks {

std::string_view CByteReader::ReadZeroTerminated() {
    // Without a zero byte the length is npos, which fails the read.
    const std::string_view text = ReadBytes(m_bytes.substr(m_position).find('\0'));
    Skip(1);
    return text;
}

QString CByteReader::ReadUtf16(size_t length) {
    if (length > Remaining() / sizeof(char16_t)) {
        Fail();
        return {};
    }
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    const std::string_view bytes = ReadBytes(length * sizeof(char16_t));
    bytes.copy(reinterpret_cast<char*>(text.data()), bytes.size());
    return text;
}

void CByteReader::Seek(size_t position) {
    if (m_ok && position <= m_bytes.size())
        m_position = position;
    else
        Fail();
}

} // namespace ks
