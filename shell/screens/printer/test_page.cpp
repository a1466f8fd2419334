#include "shell/screens/printer/test_page.h"

#include "base/result.h"
#include "base/translate.h"
#include "comm/devices/printer_output.h"
#include "platform/clock.h"
#include "platform/literals.h"
#include "shell/dialogs/dialog.h"

#include <string_view>

namespace ks {
namespace {

constexpr std::string_view kPrinterTestLabel = "! 0 200 200 240 1\r\n"
                                               "JOURNAL\r\n"
                                               "CONTRAST 0\r\n"
                                               "TONE 0\r\n"
                                               "SPEED 5\r\n"
                                               "PAGE-WIDTH 380\r\n"
                                               "BAR-SENSE\r\n"
                                               "T 4 0 59 27 Printer test\r\n"
                                               "BT 6 0 0\r\n"
                                               "B 128 2 0 90 58 77 1234567890\r\n"
                                               "BT OFF\r\n"
                                               "PRINT\r\n";
constexpr int kMaxWrites = 50;

constexpr QStringView kSampleText = u"Съешь еще этих\n"
                                    u"мягких французских булок,\n"
                                    u"да выпей чаю! Ё:1234567890\n"
                                    u"абвгдеёжзийклмно\n"
                                    u"прстуфхцчшщъыьэюя\n"
                                    u"АБВГДЕЁЖЗИЙКЛМНО\n"
                                    u"ПРСТУФХЦЧШЩЪЫЬЭЮЯ\n"
                                    u"abcdefghijklmnopqrstuvwxyz\n"
                                    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kDensity = 100;
constexpr int kLeft = 0;
constexpr int kCentered = 1;
constexpr int kBarWidth = 1;
constexpr uint8_t kBarHeight = 70;
constexpr int kBarcodeType = 1;

constexpr Milliseconds kPrintingTime{4000};

std::optional<QString> FailureText(Result result) {
    if (result == RESULT_OK)
        return std::nullopt;
    return Translate(ResultText(result));
}

/// The first call that fails ends the page.
Result PrintSamples(CPrinterOutput& printer) {
    printer.SetParameter(kDensity);
    Result result = printer.PrintText(kSampleText.toString(), kLeft);
    if (result == RESULT_OK)
        result = printer.PrintBarcode(kBarWidth, kBarHeight, u"1234567890123"_s, kBarcodeType,
                                      kCentered);
    if (result == RESULT_OK)
        result = printer.PrintText(u"1 2 3 4 5 6 7 8 9 0"_s, kCentered);
    return result;
}

std::optional<QString> SendLabel(CPrinterOutput& printer) {
    std::string_view rest = kPrinterTestLabel;
    for (int writes = 0; writes < kMaxWrites && !rest.empty(); ++writes)
        rest.remove_prefix(printer.Write(rest));
    if (rest.empty())
        return std::nullopt;
    return Translate(u"Отказано в передаче данных в принтер. Повторите попытку позже.");
}

} // namespace

std::optional<QString> PrintTestPage(CPrinterOutput& printer) {
    const bool isBuiltIn = printer.GetKind() == PrinterKind::BuiltIn;
    // A port printer may take seconds to connect and to take the label.
    std::optional<CWaitCursor> waiting;
    if (!isBuiltIn)
        waiting.emplace();
    if (const Result result = printer.Open())
        return FailureText(result);
    std::optional<QString> failure =
        isBuiltIn ? FailureText(PrintSamples(printer)) : SendLabel(printer);
    printer.Close();
    // A port printer may still print the part of the label that it took.
    if (!failure || !isBuiltIn)
        platform::Sleep(kPrintingTime);
    return failure;
}

} // namespace ks
