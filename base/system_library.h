#pragma once

#include "adapter/contract.h"
#include "platform/module.h"

#include <QString>

#include <span>
#include <string_view>
#include <type_traits>

namespace ks {

/// The program's hold on the device adapter. Every call has a fixed answer for an adapter or an
/// entry that is missing (0, ADAPTER_NOT_HANDLED or an empty text), so the program runs without
/// one. Message, key and scanner calls belong to the UI thread.
class CSystemLibrary {
public:
    enum class Status { Loaded = 0, Missing = 1, NotLoadable = 2, WrongVersion = 3 };

    /// True when the module was loaded, even if its table was refused.
    bool Load(QStringView path);
    /// Takes the entries of a table that is already in memory, as Load does.
    void Bind(const SystemLibraryTable* table);
    void Unload();
    [[nodiscard]] Status GetStatus() const { return m_status; }

    int InitDevice() const { return Call(m_table.InitDevice, 0); }
    int ExitDevice() const { return Call(m_table.ExitDevice, 0); }
    /// The length of the identifier packet that was written. Any thread.
    [[nodiscard]] int GetDeviceId(std::span<uint8_t> buffer) const {
        return Call(m_table.GetDeviceId, 0, buffer.data(), SizeOf(buffer));
    }
    /// The identifier as operators and servers see it; empty when there is none. Any thread.
    [[nodiscard]] QString GetDeviceIdText() const;
    /// Any thread.
    [[nodiscard]] QString GetModelName() const;
    int GetDisplayMetrics(DisplayMetricsInfo& info) const {
        return Call(m_table.GetDisplayMetrics, ADAPTER_NOT_HANDLED, &info);
    }
    int GetBrushTable(BrushEntry** table) const {
        return Call(m_table.GetBrushTable, ADAPTER_NOT_HANDLED, table);
    }
    [[nodiscard]] int FilterMessage(const Message& message) const {
        return Call(m_table.FilterMessage, ADAPTER_NOT_HANDLED, &message);
    }

    int ScanOpen() const { return Call(m_table.ScanOpen, 0); }
    int ScanEnable(WindowHandle window) const { return Call(m_table.ScanEnable, 0, window); }
    /// Null when the notification carries no scan; valid until the next call.
    const char16_t* ScanGetData(WParam wParam, LParam lParam) const {
        return Call(m_table.ScanGetData, nullptr, wParam, lParam);
    }
    int ScanDisable() const { return Call(m_table.ScanDisable, 0); }
    int ScanClose() const { return Call(m_table.ScanClose, 0); }
    [[nodiscard]] int ScanGetSettingsInfo(ScanSettingsInfo& info) const {
        return Call(m_table.ScanGetSettingsInfo, ADAPTER_NOT_HANDLED, &info);
    }
    /// Empty when the device names none.
    [[nodiscard]] QString ScanGetDefaultSoundFile() const;

    int Beep(int volume, int frequency, int duration) const {
        return Call(m_table.Beep, 0, volume, frequency, duration);
    }
    int Vibrate(int duration) const { return Call(m_table.Vibrate, 0, duration); }
    int Reboot() const { return Call(m_table.Reboot, ADAPTER_NOT_HANDLED); }
    /// Reboot, or the platform's own when the adapter has none.
    void RebootDevice() const;
    int SetShellMode(bool take) const {
        return Call(m_table.SetShellMode, ADAPTER_NOT_HANDLED, take);
    }
    int PowerOff() const { return Call(m_table.PowerOff, ADAPTER_NOT_HANDLED); }
    int EnterShellMode() const { return Call(m_table.EnterShellMode, ADAPTER_NOT_HANDLED); }

    int GetLinkKinds(LinkKindsInfo& info) const {
        return Call(m_table.GetLinkKinds, ADAPTER_NOT_HANDLED, &info);
    }
    int BluetoothOn() const { return Call(m_table.BluetoothOn, 0); }
    int BluetoothOff() const { return Call(m_table.BluetoothOff, 0); }
    [[nodiscard]] int IsBluetoothAvailable() const { return Call(m_table.IsBluetoothAvailable, 0); }
    int BluetoothSearchBegin() const { return Call(m_table.BluetoothSearchBegin, 0); }
    [[nodiscard]] int BluetoothSearchNext(int timeout, BluetoothDeviceRecord& device) const {
        return Call(m_table.BluetoothSearchNext, 0, timeout, &device);
    }
    int BluetoothSearchEnd() const { return Call(m_table.BluetoothSearchEnd, 0); }
    /// The link's handle, or a negative result code.
    [[nodiscard]] int LinkOpen(const BluetoothDeviceRecord& peer) const {
        return Call(m_table.LinkOpen, ADAPTER_NOT_HANDLED, &peer);
    }
    int LinkClose(int link) const { return Call(m_table.LinkClose, 0, link); }
    [[nodiscard]] int LinkWrite(int link, std::string_view data) const {
        return Call(m_table.LinkWrite, 0, link, data.data(), SizeOf(data));
    }
    [[nodiscard]] int LinkRead(int link, std::span<char> buffer) const {
        return Call(m_table.LinkRead, 0, link, buffer.data(), SizeOf(buffer));
    }

    [[nodiscard]] int IsPrinterPresent() const { return Call(m_table.IsPrinterPresent, 0); }
    [[nodiscard]] int PrinterOpen() const { return Call(m_table.PrinterOpen, 0); }
    int PrinterClose() const { return Call(m_table.PrinterClose, 0); }
    [[nodiscard]] int PrinterSetParameter(int density) const {
        return Call(m_table.PrinterSetParameter, 0, density);
    }
    [[nodiscard]] int PrinterPrintText(const QString& text, int alignment) const {
        return Call(m_table.PrinterPrintText, 0, text.toStdU16String().c_str(), alignment);
    }
    [[nodiscard]] int PrinterPrintBarcode(int width, uint8_t height, const QString& text, int type,
                                          int alignment) const {
        return Call(m_table.PrinterPrintBarcode, 0, width, height, text.toStdU16String().c_str(),
                    type, alignment);
    }

    int KeepAwakeStart() const { return Call(m_table.KeepAwakeStart, 0); }
    int KeepAwakeStop() const { return Call(m_table.KeepAwakeStop, 0); }
    [[nodiscard]] int IsKeepAwakeSupported() const { return Call(m_table.IsKeepAwakeSupported, 0); }

    [[nodiscard]] int TranslateKey(const Message& key, int32_t& keyCode, KeyFlags& keyFlags) const {
        return Call(m_table.TranslateKey, ADAPTER_NOT_HANDLED, key.window, key.number, key.wParam,
                    key.lParam, &keyCode, &keyFlags);
    }
    int SendPendingKey() const { return Call(m_table.SendPendingKey, 0); }
    int SetKeyboardOptions(const KeyboardOptions& options) const {
        return Call(m_table.SetKeyboardOptions, 0, &options);
    }

    [[nodiscard]] int GPSStart() const { return Call(m_named.GPSStart, ADAPTER_NOT_HANDLED); }
    int GPSStop() const { return Call(m_named.GPSStop, ADAPTER_NOT_HANDLED); }
    /// Empty when the device has no receiver of its own.
    [[nodiscard]] QString GPSGetDefaultPort() const;

private:
    template <class Answer, class... Parameters>
    static Answer Call(Answer (*entry)(Parameters...), std::type_identity_t<Answer> fallback,
                       std::type_identity_t<Parameters>... arguments) {
        return entry ? entry(arguments...) : fallback;
    }
    static int32_t SizeOf(const auto& range) { return static_cast<int32_t>(range.size()); }

    platform::CModule m_module;
    Status m_status = Status::NotLoadable;
    SystemLibraryTable m_table = {};
    NamedFunctions m_named = {};
};

} // namespace ks
