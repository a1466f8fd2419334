#include "adapter/scanner_service.h"

namespace ks {

int32_t CScannerService::ScanGetDefaultSoundFile(const char16_t** path) {
    if (path)
        *path = nullptr;
    return 0;
}

std::string_view CScannerService::TrimControlChars(std::string_view bytes) {
    while (!bytes.empty() && static_cast<uint8_t>(bytes.back()) < ' ')
        bytes.remove_suffix(1);
    return bytes;
}

const char16_t* CScannerService::KeepText(std::u16string_view text) {
    constexpr size_t kLongestScan = 16383;
    m_text[text.copy(m_text.data(), kLongestScan)] = u'\0';
    return m_text[0] ? m_text.data() : nullptr;
}

} // namespace ks
