#include "script/config/config_stream.h"

#include "base/code_pages.h"
#include "base/text.h"

#include <utility>

namespace ks {
namespace {

constexpr size_t kAllowancePerByte = 16;
constexpr size_t kLeastAllowance = 1 << 20;

} // namespace

CStringTable::CStringTable(std::string_view bytes)
    : m_bytes(bytes), m_allowance(kLeastAllowance + kAllowancePerByte * bytes.size()) {}

std::optional<QString> CStringTable::Get(uint32_t offset) {
    if (offset >= m_bytes.size())
        return QString();
    if (const auto known = m_texts.find(offset); known != m_texts.end())
        return known->second;

    const std::string_view text = UpToZero(m_bytes.substr(offset));
    if (text.size() > m_allowance)
        return std::nullopt;
    m_allowance -= text.size();
    return m_texts[offset] = AnsiToWide(text);
}

QString CConfigStream::ReadString() {
    const uint32_t offset = ReadUnsigned();
    std::optional<QString> text = Ok() ? m_strings.Get(offset) : std::nullopt;
    if (!text)
        Fail();
    return std::move(text).value_or(QString());
}

CTextStyle CConfigStream::ReadTextStyle() {
    CTextStyle style;
    style.font.face = ReadString();
    style.font.height = static_cast<int16_t>(ReadInt());
    style.font.flags = static_cast<uint8_t>(ReadInt());
    style.color = ReadColor();
    return style;
}

bool CConfigStream::Accept(int32_t word) {
    CByteReader ahead = *this;
    if (ahead.Read<int32_t>() != word || !ahead.Ok())
        return false;
    Skip(sizeof(word));
    return true;
}

} // namespace ks
