#pragma once

#include "base/settings/barcode_template.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

/// The terminal's settings as plain values; the initial values are the defaults. docs/settings.md
/// describes each. Switches are bytes, as in the file, and times are milliseconds unless noted.
namespace ks {

class CIniFile;
class CSystemLibrary;

struct ScannerSettings {
    QString softGoodReadSound; ///< Empty: the adapter's sound. "#NOSOUND#": none.

    bool operator==(const ScannerSettings&) const = default;
};

struct MailSettings {
    QString currentName;
    QString currentAddr;
    QString connection = QStringLiteral("default"); ///< The dial-up entry; "default" means none.
    QString smtpAddr;
    int32_t smtpPort = 25;
    QString pop3Addr;
    int32_t pop3Port = 110;
    QString login;
    QString password;
    uint8_t showPopProgress = 0;

    bool operator==(const MailSettings&) const = default;
};

struct CommunicationSettings {
    QString portName = QStringLiteral("TCPIP:");
    QString btHost;
    QString btAddr;
    QString btKey;
    QString tcpHost; ///< Empty: `defaultPcHost`.
    int32_t tcpPort = 6000;
    uint8_t hardVerify = 0;
    uint8_t syncDateTime = 0;
    QString rsUserName;
    QString rsUserPass;
    QString exchangeId;
    uint32_t comPortBuffSize = 1024;
    uint32_t irdaBuffSize = 1024;
    uint32_t tcpIpBuffSize = 1024;
    uint32_t bluetoothBuffSize = 1024;
    uint32_t usbBuffSize = 1024;
    uint32_t blockedWindowDefferedShowTimeout = 0;
    uint32_t dynamicReadTimeout = 300;
    uint32_t comPingTimeout = 5000;
    uint32_t irdaPingTimeout = 5000;
    uint32_t tcpIpPingTimeout = 5000;
    uint32_t bluetoothPingTimeout = 8000;
    uint32_t usbPingTimeout = 5000;
    uint32_t clearTableTimeout = 360000;
    uint32_t ftpTimeout = 20000;
    uint8_t ftpPassiveMode = 1;
    QString defaultPcHost = QStringLiteral("169.254.2.2");

    bool operator==(const CommunicationSettings&) const = default;
};

struct KeyboardSettings {
    QString keyboardLayout = QStringLiteral("Default");
    uint8_t keyRepeat = 0;

    bool operator==(const KeyboardSettings&) const = default;
};

struct CommonSettings {
    uint8_t explorerMode = 0;
    uint8_t hideKeyboard = 0;
    uint8_t vkType = 1;
    uint8_t supportAutoComplete = 0;
    uint32_t logUserFunctions = 0; ///< The user log's level; 0 switches it off.
    uint8_t optimizeFilters = 1;
    uint8_t configAutoStart = 0;
    QString settingsPassword;
    QString cfgLoadPassword;
    uint8_t ppcFullScreen = 0;
    QString configDigestSeed; ///< For protected configurations: six words in hex, blank-separated.
    QString configKey;        ///< For protected configurations: 16 bytes in hex.

    bool operator==(const CommonSettings&) const = default;
};

struct DatabaseSettings {
    uint8_t cycleTable = 0;
    QString path = QStringLiteral("\\KSDB");
    uint8_t externCardSupport = 0;
    uint32_t autoFlush = 0;
    uint8_t optimizeRecordCount = 0;
    uint32_t tableImportTranzCount = 100;

    bool operator==(const DatabaseSettings&) const = default;
};

struct PrinterSettings {
    QString name;
    QString addr;
    QString key;
    uint8_t waitType = 0;
    uint32_t waitTimeout = 5000;
    uint8_t askReprint = 1;

    bool operator==(const PrinterSettings&) const = default;
};

struct PingServerSettings {
    int32_t method = 1;
    QString server;
    uint8_t ttl = 10;
    uint32_t timeout = 5000;
    uint16_t dataSize = 32;
    uint8_t tos = 0;

    bool operator==(const PingServerSettings&) const = default;
};

struct StatusBarSettings {
    uint32_t battTimeout = 60; ///< Seconds.
    uint32_t pingTimeout = 60; ///< Seconds.

    bool operator==(const StatusBarSettings&) const = default;
};

struct AutoUpdateSettings {
    QString filePath;
    uint8_t enabled = 0;
    uint32_t timeout = 60; ///< Seconds.
    uint8_t allowCancel = 1;

    bool operator==(const AutoUpdateSettings&) const = default;
};

struct GpsSettings {
    QString port;

    bool operator==(const GpsSettings&) const = default;
};

/// There is no lock: hand a worker thread a copy. Passwords and keys are in the clear here, and
/// encrypted in the file.
struct CSettings {
    ScannerSettings scanner;
    CBarcodeTemplateList barcodeTemplates;
    MailSettings mail;
    CommunicationSettings communication;
    KeyboardSettings keyboard;
    CommonSettings common;
    DatabaseSettings database;
    PrinterSettings printer;
    std::vector<PingServerSettings> pingServers;
    StatusBarSettings statusBar;
    AutoUpdateSettings autoUpdate;
    GpsSettings gps;

    /// Replaces every value; a key that is missing takes its default. The adapter, when given,
    /// receives its scanner settings and may overrule the GPS port.
    void Load(const CIniFile& ini, const CSystemLibrary* adapter = nullptr);

    /// Load from a file; a missing one gives the defaults. False, with nothing changed, when the
    /// file exists but cannot be read: it should then not be saved over.
    [[nodiscard]] bool LoadFile(QStringView path, const CSystemLibrary* adapter = nullptr);

    /// Writes the whole file anew, with the adapter's scanner settings. False, and the old file is
    /// untouched, when that fails. A secret that cannot be protected keeps the text that the file
    /// held for it, or is left out: no new secret goes in the clear. Standard error names it.
    [[nodiscard]] bool SaveFile(QStringView path, const CSystemLibrary* adapter = nullptr) const;

    bool operator==(const CSettings&) const = default;
};

} // namespace ks
