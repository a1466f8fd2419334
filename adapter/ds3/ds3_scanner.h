#pragma once

#include "adapter/ds3/scan_engine.h"
#include "adapter/scanner_service.h"

#include <optional>

namespace ks {

/// Once opened, the engine stays so until the scanner is destroyed.
class CDs3Scanner : public CScannerService {
public:
    /// Answers 0 even without an engine; the next call tries again.
    int32_t ScanOpen() override;
    /// While enabled, the first window stays.
    int32_t ScanEnable(WindowHandle window) override;
    int32_t ScanDisable() override;
    const char16_t* ScanGetData(WParam wParam, LParam lParam) override;
    int32_t FilterMessage(const Message& message) override;

private:
    CScanEngine m_engine;
    bool m_opened = false;
    /// Set while scanning is enabled.
    std::optional<WindowHandle> m_window;
};

} // namespace ks
