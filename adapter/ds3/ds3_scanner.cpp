#include "adapter/ds3/ds3_scanner.h"

#include "platform/files.h"
#include "platform/keys.h"
#include "platform/terminal.h"

#include <algorithm>

namespace ks {
namespace {

constexpr WParam kScanKeys[] = {237, 238, 239, 241};

constexpr QStringView kOptionFolder = u"\\Nand\\DSICApp\\DS_BarcodeTray\\";
constexpr QStringView kOptionFiles[] = {
    u"Barcode2DAdd.dat",      u"Barcode2DDetailSetting.dat", u"Barcode2DSetting.dat",
    u"BarcodeGEN6Added.dat",  u"BarcodeGEN6Basic.dat",       u"BarcodeGEN6DetailSetting.dat",
    u"BarcodeGEN6Enable.dat", u"BarcodeOption.dat",          u"BarcodeOption_DS3.dat",
};

void CopyScanEngineOptionFiles() {
    const QStringView programFolder =
        platform::kModulePath.first(platform::kModulePath.lastIndexOf(u'\\') + 1);
    for (const QStringView name : kOptionFiles) {
        // An engine without a file uses its defaults.
        std::ignore =
            platform::CopyFile(kOptionFolder.toString().append(name),
                               programFolder.toString().append(name), platform::IfExists::Replace);
    }
}

} // namespace

int32_t CDs3Scanner::ScanOpen() {
    if (!m_opened) {
        CopyScanEngineOptionFiles();
        m_opened = m_engine.Open();
    }
    return 0;
}

int32_t CDs3Scanner::ScanEnable(WindowHandle window) {
    if (!m_window) {
        m_window = window;
        m_engine.SetWindow(window);
    }
    return 0;
}

int32_t CDs3Scanner::ScanDisable() {
    m_window.reset();
    m_engine.SetWindow(WindowHandle::None);
    return 0;
}

const char16_t* CDs3Scanner::ScanGetData(WParam, LParam lParam) {
    const QString text = m_engine.Take(lParam);
    return KeepText({QStringView(text).utf16(), static_cast<size_t>(text.size())});
}

int32_t CDs3Scanner::FilterMessage(const Message& message) {
    if (IsKeyMessage(message) && std::ranges::count(kScanKeys, message.wParam) > 0)
        return FILTER_PRETRANSLATE;
    if (message.number == WM_SCAN_ENGINE_DATA && m_opened && m_window)
        platform::PostMessage(*m_window, WM_KS_SCAN_DATA, message.wParam, message.lParam);
    return ADAPTER_NOT_HANDLED;
}

} // namespace ks
