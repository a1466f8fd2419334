#pragma once

#include <cstdint>

namespace ks {

/// A printer that is built into the terminal.
class CPrinterService {
public:
    virtual ~CPrinterService() = default;

    virtual bool IsPrinterPresent() = 0;
    virtual bool PrinterOpen() = 0;
    virtual void PrinterClose() = 0;
    virtual bool PrinterSetParameter(int32_t density) = 0;
    virtual bool PrinterPrintText(const char16_t* text, int32_t alignment) = 0;
    virtual bool PrinterPrintBarcode(int32_t width, uint8_t height, const char16_t* text,
                                     int32_t type, int32_t alignment) = 0;
};

} // namespace ks
