#pragma once

#include "platform/messages.h"

#include <cstddef>
#include <cstdint>

/// The contract between the program and a device adapter, the module "kssystem". The module
/// exports `fnKssystem` alone. The table and everything that its entries hand out stay the
/// module's. Texts are zero-terminated UTF-16.
namespace ks {

class CScanParamList;

/// Identifies the table's layout. It is the size with 32-bit pointers, and stays so on every host.
inline constexpr uint32_t kSystemLibraryTableSize = 196;
inline constexpr uint8_t kSystemLibraryVersion = 6;

/// Posted to the window given to ScanEnable; ScanGetData turns wParam and lParam into the text.
inline constexpr uint32_t WM_KS_SCAN_DATA = 0x600;

/// What an entry answers for a message, or a service, that it does not handle.
inline constexpr int32_t ADAPTER_NOT_HANDLED = -1;

// Answers of FilterMessage.
inline constexpr int32_t FILTER_PRETRANSLATE = 0;
inline constexpr int32_t FILTER_CONSUMED = 1;
inline constexpr int32_t FILTER_DISPATCH = 2;

// Answers of TranslateKey.
inline constexpr int32_t KEY_SWALLOWED = 0;
inline constexpr int32_t KEY_TRANSLATED = 1;

/// The modifiers held with a translated key, and the mode it was found in.
using KeyFlags = int32_t;
inline constexpr KeyFlags KEY_FLAG_SHIFT = 0x01;
inline constexpr KeyFlags KEY_FLAG_CTRL = 0x02;
inline constexpr KeyFlags KEY_FLAG_ALT = 0x04;
inline constexpr KeyFlags KEY_FLAG_LETTER_MODE = 0x08;
inline constexpr KeyFlags KEY_FLAG_CAPS_LOCK = 0x20;
inline constexpr KeyFlags KEY_FLAG_NUM_LOCK = 0x40;

/// Starts out as the standard screen, which stands for whatever an adapter leaves untouched.
struct DisplayMetricsInfo {
    int32_t useSystemMetrics = 0;
    int32_t width = 240;
    int32_t height = 320;
    int32_t autoFont1 = 0;
    int32_t font1 = 16;
    int32_t autoFont2 = 0;
    int32_t font2 = 16;
    int32_t autoRowHeight = 0;
    int32_t rowHeight = 20;
    int32_t useOwnMessageBoxes = 0;
    int32_t keepSoftKeyboard = 0;
};

/// One of the program's 128 brushes, which an adapter may set.
struct BrushEntry {
    enum Kind : int32_t { SystemBrush = 0, SystemColor = 1, Color = 2, StockObject = 3, None = 4 };

    int32_t kind = None;
    uint32_t value = 0;
};

struct ScanSettingsInfo {
    static constexpr int32_t kScanToFocusedWindow = 1;
    static constexpr int32_t kStoreParameterList = 1;
    static constexpr int32_t kStoreFilePath = 2;
    static constexpr int32_t kStoreText = 3;
    /// In characters, without the terminator.
    static constexpr size_t kMaxTextLength = 1023;
    static constexpr size_t kMaxPathLength = 260;

    int32_t mode = 0;
    int32_t storeKind = 0;
    char16_t* settingsText = nullptr;
    char16_t* settingsPath = nullptr;
    CScanParamList* parameters = nullptr;
};

/// Who provides each part of Bluetooth; any other value means nobody.
struct LinkKindsInfo {
    static constexpr int32_t kAdapter = 1;
    static constexpr int32_t kPlatform = 2;

    int32_t channelKind = 0;
    int32_t searchKind = 0;
    int32_t radioKind = 0;
};

struct BluetoothDeviceRecord {
    char16_t name[64] = {};
    /// 12 upper-case hexadecimal digits.
    char16_t address[64] = {};
    char16_t passkey[64] = {};
};

struct KeyboardOptions {
    const char16_t* layoutName = nullptr;
    uint8_t keyRepeat = 0;
};

/// An entry is null when the device lacks the service.
struct SystemLibraryTable {
    uint32_t size;
    uint8_t version;
    uint8_t reserved[3];

    int32_t (*InitDevice)();
    int32_t (*ExitDevice)();
    int32_t (*GetDeviceId)(uint8_t* buffer, int32_t size);
    const char16_t* (*GetModelName)();
    int32_t (*GetBatteryStatus)();
    int32_t (*GetDisplayMetrics)(DisplayMetricsInfo* info);
    int32_t (*GetBrushTable)(BrushEntry** table);
    int32_t (*FilterMessage)(const Message* message);

    int32_t (*ScanOpen)();
    int32_t (*ScanEnable)(WindowHandle window);
    const char16_t* (*ScanGetData)(WParam wParam, LParam lParam);
    int32_t (*ScanDisable)();
    int32_t (*ScanClose)();
    int32_t (*ScanGetSettingsInfo)(ScanSettingsInfo* info);

    int32_t (*Beep)(int32_t volume, int32_t frequency, int32_t duration);
    int32_t (*Vibrate)(int32_t duration);
    int32_t (*Reboot)();
    int32_t (*SetShellMode)(int32_t take);
    int32_t (*PowerOff)();
    int32_t (*EnterShellMode)();
    int32_t (*DoSystemOp18)();
    int32_t (*DoSystemOp19)();

    int32_t (*GetLinkKinds)(LinkKindsInfo* info);
    int32_t (*BluetoothOn)();
    int32_t (*BluetoothOff)();
    int32_t (*IsBluetoothAvailable)();
    int32_t (*BluetoothSearchBegin)();
    int32_t (*BluetoothSearchNext)(int32_t timeout, BluetoothDeviceRecord* device);
    int32_t (*BluetoothSearchEnd)();
    int32_t (*LinkOpen)(const BluetoothDeviceRecord* peer);
    int32_t (*LinkClose)(int32_t link);
    int32_t (*LinkWrite)(int32_t link, const char* data, int32_t size);
    int32_t (*LinkRead)(int32_t link, char* buffer, int32_t size);

    int32_t (*IsPrinterPresent)();
    int32_t (*PrinterOpen)();
    int32_t (*PrinterClose)();
    int32_t (*PrinterSetParameter)(int32_t density);
    int32_t (*PrinterPrintText)(const char16_t* text, int32_t alignment);
    int32_t (*PrinterPrintBarcode)(int32_t width, uint8_t height, const char16_t* text,
                                   int32_t type, int32_t alignment);

    int32_t (*KeepAwakeStart)();
    int32_t (*KeepAwakeStop)();
    int32_t (*IsKeepAwakeSupported)();

    int32_t (*TranslateKey)(WindowHandle window, uint32_t message, WParam wParam, LParam lParam,
                            int32_t* keyCode, KeyFlags* keyFlags);
    int32_t (*SendPendingKey)();
    int32_t (*ResetKeyState)();
    int32_t (*SetKeyboardOptions)(const KeyboardOptions* options);

    /// Always set. Answers 1, and writes the function unless `function` is null, for a name that
    /// the device offers.
    int32_t (*FindFunction)(const char16_t* name, void** function);
};

/// The functions that are offered by name only.
struct NamedFunctions {
    int32_t (*ScanGetDefaultSoundFile)(const char16_t** path);
    int32_t (*GPSStart)();
    int32_t (*GPSStop)();
    int32_t (*GPSGetDefaultPort)(char16_t* buffer, int32_t size);
};

static_assert(offsetof(SystemLibraryTable, InitDevice) == 8);
static_assert(offsetof(SystemLibraryTable, Beep) == 8 + 14 * sizeof(void*));
static_assert(offsetof(SystemLibraryTable, DoSystemOp18) == 8 + 20 * sizeof(void*));
static_assert(offsetof(SystemLibraryTable, FindFunction) == 8 + 46 * sizeof(void*));
static_assert(sizeof(SystemLibraryTable) == 8 + 47 * sizeof(void*));
static_assert(sizeof(DisplayMetricsInfo) == 11 * sizeof(int32_t));
static_assert(sizeof(BluetoothDeviceRecord) == 384);

} // namespace ks
