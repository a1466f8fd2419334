#pragma once

#include "adapter/contract.h"
#include "adapter/scan_params.h"

#include <array>
#include <string_view>

namespace ks {

/// The barcode engine. Each call answers neutrally until a device build overrides it.
class CScannerService {
public:
    virtual ~CScannerService() = default;

    virtual int32_t ScanOpen() { return 0; }
    virtual int32_t ScanEnable(WindowHandle) { return 0; }
    virtual const char16_t* ScanGetData(WParam, LParam) { return nullptr; }
    virtual int32_t ScanDisable() { return 0; }
    virtual int32_t ScanClose() { return 0; }
    virtual int32_t ScanGetSettingsInfo(ScanSettingsInfo*) { return 0; }
    virtual int32_t FilterMessage(const Message&) { return ADAPTER_NOT_HANDLED; }
    virtual int32_t ScanGetDefaultSoundFile(const char16_t** path);

    /// Without its trailing control bytes.
    [[nodiscard]] static std::string_view TrimControlChars(std::string_view bytes);

protected:
    /// A copy, cut to the longest scan, that lives until the next call. Null for an empty text.
    [[nodiscard]] const char16_t* KeepText(std::u16string_view text);

    /// For a device that has the program keep its settings.
    CScanParamList m_parameters;
    std::array<char16_t, ScanSettingsInfo::kMaxPathLength + 1> m_settingsPath = {};

private:
    std::array<char16_t, 24576> m_text = {};
};

} // namespace ks
