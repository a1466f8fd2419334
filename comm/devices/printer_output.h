#pragma once

#include "base/result.h"
#include "platform/clock.h"

#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ks {

class CBluetoothManager;

class CSystemLibrary;
struct CSettings;

/// The printer name that selects the terminal's own printer.
inline constexpr QStringView kBuiltInPrinterName = u"<#$HardPrinter$#>";

enum class PrinterKind {
    /// Takes a raw byte stream over TCP or Bluetooth.
    Port = 1,
    /// Takes lines and barcodes through the device adapter.
    BuiltIn = 2,
};

/// What precedes the printing of a file.
struct PrinterPause {
    /// True waits out the whole time; false asks the printer until it is ready, for at most that.
    bool fixed = false;
    Milliseconds time{0};
};

/// A printer of either kind. Every call blocks the caller; destroying the object closes it.
class CPrinterOutput {
public:
    /// Gives the bytes with their "%vidNN" references replaced.
    using Substitution = std::function<std::string(std::string_view)>;

    /// Never null. Any name but kBuiltInPrinterName gives a port printer, whose address comes from
    /// the settings. The three objects must outlive the printer.
    [[nodiscard]] static std::unique_ptr<CPrinterOutput> Create(QStringView name,
                                                                CSystemLibrary& adapter,
                                                                CBluetoothManager& bluetooth,
                                                                const CSettings& settings);

    /// False when this terminal has no way at all to reach the printer that the settings name: one
    /// on Bluetooth where the adapter offers no Bluetooth connections. Create gives a printer all
    /// the same, whose printing fails, so that a configuration's print commands keep failing.
    [[nodiscard]] static bool CanBeMade(QStringView name, const CBluetoothManager& bluetooth,
                                        const CSettings& settings);

    virtual ~CPrinterOutput() = default;

    [[nodiscard]] virtual PrinterKind GetKind() const = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    [[nodiscard]] virtual Result Open() = 0;
    virtual void Close() = 0;

    // For port printers; the built-in one takes no bytes.

    /// How many of the bytes were taken.
    [[nodiscard]] virtual size_t Write(std::string_view bytes) = 0;
    /// RESULT_PRINTER_LINK_LOST when the printer keeps refusing bytes.
    [[nodiscard]] Result WriteAll(std::string_view bytes);
    /// RESULT_PRINTER_LINK_LOST unless the printer reports itself ready in time.
    [[nodiscard]] virtual Result WaitReady(Milliseconds timeout) = 0;
    /// Pauses, then streams a label file through `substitute`, which never sees a reference cut in
    /// two. A file that does not open gives its system error.
    [[nodiscard]] Result PrintFile(QStringView path, PrinterPause pause,
                                   const Substitution& substitute);

    // For the built-in printer, whose adapter gets the values unchanged. Any failure, and any call
    // on a port printer, is RESULT_PRINT_FAILED.

    virtual Result SetParameter(int density) = 0;
    [[nodiscard]] virtual Result PrintText(const QString& text, int alignment) = 0;
    [[nodiscard]] virtual Result PrintBarcode(int width, uint8_t height, const QString& text,
                                              int type, int alignment) = 0;
};

} // namespace ks
