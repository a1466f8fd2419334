#include "base/settings/settings.h"

#include "base/settings/barcode_storage.h"
#include "base/settings/ini_file.h"
#include "base/settings/ini_value.h"
#include "base/settings/scanner_storage.h"
#include "base/settings/secrets.h"
#include "base/system_library.h"
#include "platform/files.h"
#include "platform/terminal.h"

#include <algorithm>
#include <iostream>
#include <variant>

namespace ks {
namespace {

enum class Storage { Plain, Secret };

template <typename Section>
struct Key {
    QStringView name;
    std::variant<QString Section::*, int32_t Section::*, uint32_t Section::*, uint16_t Section::*,
                 uint8_t Section::*>
        member;
    Storage storage = Storage::Plain;
};

// Each table is in the order of the file.

constexpr Key<ScannerSettings> kScannerKeys[] = {
    {u"SoftGoodReadSound", &ScannerSettings::softGoodReadSound},
};

constexpr Key<MailSettings> kMailKeys[] = {
    {u"CurrentName", &MailSettings::currentName},
    {u"CurrentAddr", &MailSettings::currentAddr},
    {u"Connection", &MailSettings::connection},
    {u"SMTP Addr", &MailSettings::smtpAddr},
    {u"SMTP Port", &MailSettings::smtpPort},
    {u"POP3 Addr", &MailSettings::pop3Addr},
    {u"POP3 Port", &MailSettings::pop3Port},
    {u"Login", &MailSettings::login},
    {u"Password", &MailSettings::password, Storage::Secret},
    {u"ShowPopProgress", &MailSettings::showPopProgress},
};

constexpr Key<CommunicationSettings> kCommunicationKeys[] = {
    {u"PortName", &CommunicationSettings::portName},
    {u"BTHost", &CommunicationSettings::btHost},
    {u"BTAddr", &CommunicationSettings::btAddr},
    {u"BTKey", &CommunicationSettings::btKey, Storage::Secret},
    {u"TCPHost", &CommunicationSettings::tcpHost},
    {u"TCPPort", &CommunicationSettings::tcpPort},
    {u"HardVerify", &CommunicationSettings::hardVerify},
    {u"SyncDateTime", &CommunicationSettings::syncDateTime},
    {u"RSUserName", &CommunicationSettings::rsUserName},
    {u"RSUserPass", &CommunicationSettings::rsUserPass, Storage::Secret},
    {u"ExchangeID", &CommunicationSettings::exchangeId},
    {u"COMPortBuffSize", &CommunicationSettings::comPortBuffSize},
    {u"IRDABuffSize", &CommunicationSettings::irdaBuffSize},
    {u"TCPIPBuffSize", &CommunicationSettings::tcpIpBuffSize},
    {u"BluetoothBuffSize", &CommunicationSettings::bluetoothBuffSize},
    {u"USBBuffSize", &CommunicationSettings::usbBuffSize},
    {u"BlockedWindowDefferedShowTimeout", &CommunicationSettings::blockedWindowDefferedShowTimeout},
    {u"DynamicReadTimeout", &CommunicationSettings::dynamicReadTimeout},
    {u"ComPingTimeout", &CommunicationSettings::comPingTimeout},
    {u"IrdaPingTimeout", &CommunicationSettings::irdaPingTimeout},
    {u"TCPIPPingTimeout", &CommunicationSettings::tcpIpPingTimeout},
    {u"BluetoothPingTimeout", &CommunicationSettings::bluetoothPingTimeout},
    {u"USBPingTimeout", &CommunicationSettings::usbPingTimeout},
    {u"ClearTableTimeout", &CommunicationSettings::clearTableTimeout},
    {u"FTPTimeout", &CommunicationSettings::ftpTimeout},
    {u"FTPPassiveMode", &CommunicationSettings::ftpPassiveMode},
    {u"DefaultPcHost", &CommunicationSettings::defaultPcHost},
};

constexpr Key<KeyboardSettings> kKeyboardKeys[] = {
    {u"KeyboardLayout", &KeyboardSettings::keyboardLayout},
    {u"KeyRepeat", &KeyboardSettings::keyRepeat},
};

constexpr Key<CommonSettings> kCommonKeys[] = {
    {u"ExplorerMode", &CommonSettings::explorerMode},
    {u"HideKeyboard", &CommonSettings::hideKeyboard},
    {u"VKType", &CommonSettings::vkType},
    {u"SupportAutoComplete", &CommonSettings::supportAutoComplete},
    {u"LogUserFunctions", &CommonSettings::logUserFunctions},
    {u"OptimizeFilters", &CommonSettings::optimizeFilters},
    {u"ConfigAutoStart", &CommonSettings::configAutoStart},
    {u"SettingsPassword", &CommonSettings::settingsPassword, Storage::Secret},
    {u"CfgLoadPassword", &CommonSettings::cfgLoadPassword, Storage::Secret},
    {u"PPCFullScreen", &CommonSettings::ppcFullScreen},
    {u"ConfigDigestSeed", &CommonSettings::configDigestSeed, Storage::Secret},
    {u"ConfigKey", &CommonSettings::configKey, Storage::Secret},
};

constexpr Key<DatabaseSettings> kDatabaseKeys[] = {
    {u"CycleTable", &DatabaseSettings::cycleTable},
    {u"Path", &DatabaseSettings::path},
    {u"ExternCardSupport", &DatabaseSettings::externCardSupport},
    {u"AutoFlush", &DatabaseSettings::autoFlush},
    {u"OptimizeRecordCount", &DatabaseSettings::optimizeRecordCount},
    {u"TableImportTranzCount", &DatabaseSettings::tableImportTranzCount},
};

constexpr Key<PrinterSettings> kPrinterKeys[] = {
    {u"Name", &PrinterSettings::name},
    {u"Addr", &PrinterSettings::addr},
    {u"Key", &PrinterSettings::key, Storage::Secret},
    {u"WaitType", &PrinterSettings::waitType},
    {u"WaitTimeout", &PrinterSettings::waitTimeout},
    {u"AskReprint", &PrinterSettings::askReprint},
};

constexpr Key<PingServerSettings> kPingServerKeys[] = {
    {u"Method", &PingServerSettings::method},     {u"Server", &PingServerSettings::server},
    {u"TTL", &PingServerSettings::ttl},           {u"Timeout", &PingServerSettings::timeout},
    {u"DataSize", &PingServerSettings::dataSize}, {u"TOS", &PingServerSettings::tos},
};

constexpr Key<StatusBarSettings> kStatusBarKeys[] = {
    {u"BattTimeout", &StatusBarSettings::battTimeout},
    {u"PingTimeout", &StatusBarSettings::pingTimeout},
};

constexpr Key<AutoUpdateSettings> kAutoUpdateKeys[] = {
    {u"FilePath", &AutoUpdateSettings::filePath},
    {u"Enabled", &AutoUpdateSettings::enabled},
    {u"Timeout", &AutoUpdateSettings::timeout},
    {u"AllowCancel", &AutoUpdateSettings::allowCancel},
};

constexpr Key<GpsSettings> kGpsKeys[] = {
    {u"Port", &GpsSettings::port},
};

constexpr QStringView kPingServersSection = u"PingServers";
constexpr QStringView kPingServerCountKey = u"count";

/// Calls `visit(sectionName, keyName, value, storage)` for every key that a table describes.
template <typename Settings, typename Visitor>
void ForEachKey(Settings& settings, Visitor&& visit) {
    const auto visitSection = [&](QStringView name, auto& section, const auto& keys,
                                  std::optional<size_t> index = {}) {
        for (const auto& key : keys) {
            const QString keyName = index ? IndexedKeyName(*index, key.name) : key.name.toString();
            std::visit([&](auto member) { visit(name, keyName, section.*member, key.storage); },
                       key.member);
        }
    };
    visitSection(kScannerSection, settings.scanner, kScannerKeys);
    visitSection(u"E-Mail", settings.mail, kMailKeys);
    visitSection(u"Communication", settings.communication, kCommunicationKeys);
    visitSection(u"Keyboard", settings.keyboard, kKeyboardKeys);
    visitSection(u"Common", settings.common, kCommonKeys);
    visitSection(u"Database", settings.database, kDatabaseKeys);
    visitSection(u"Printer", settings.printer, kPrinterKeys);
    visitSection(u"SBPrefs", settings.statusBar, kStatusBarKeys);
    visitSection(u"AutoUpdateConfig", settings.autoUpdate, kAutoUpdateKeys);
    visitSection(u"GPS", settings.gps, kGpsKeys);
    for (size_t i = 0; i < settings.pingServers.size(); ++i)
        visitSection(kPingServersSection, settings.pingServers[i], kPingServerKeys, i);
}

struct KeyReader {
    const CIniFile& ini;

    void operator()(QStringView section, QStringView key, auto& value, Storage) const {
        ReadValue(ini, section, key, value);
    }

    void operator()(QStringView section, QStringView key, QString& text, Storage storage) const {
        ReadValue(ini, section, key, text);
        if (storage == Storage::Secret)
            text = RevealSecret(text);
    }
};

struct KeyWriter {
    CIniFile& ini;
    /// The file as it was, read when a secret cannot be protected.
    QStringView path;
    std::optional<CIniFile> before;
    QStringList lost;

    void operator()(QStringView section, QStringView key, const auto& value, Storage) {
        WriteValue(ini, section, key, value);
    }

    void operator()(QStringView section, QStringView key, const QString& text, Storage storage) {
        if (storage == Storage::Plain)
            return WriteValue(ini, section, key, text);
        if (const auto stored = ProtectSecret(text))
            return WriteValue(ini, section, key, *stored);
        // No new secret goes in the clear. The file's own text for the key stays as it stood: the
        // stored form, or what the administrator typed there, so that a password typed into the
        // file goes on locking. A key that the file did not have stays out.
        if (!before)
            before = CIniFile::Load(path).value_or(CIniFile());
        const std::optional<QString> old = before->Find(section, key);
        if (old)
            WriteValue(ini, section, key, *old);
        if (!old || *old != text || !IsProtectedSecret(*old))
            lost << section.toString() + u' ' + key.toString();
    }
};

} // namespace

void CSettings::Load(const CIniFile& ini, const CSystemLibrary* adapter) {
    *this = CSettings();
    pingServers.resize(
        std::clamp(ini.GetInt(kPingServersSection, kPingServerCountKey), 0, kMaxStoredListSize));
    ForEachKey(*this, KeyReader{ini});
    barcodeTemplates = LoadBarcodeTemplates(ini);
    if (!adapter)
        return;
    LoadAdapterScannerSettings(ini, *adapter);
    if (const QString port = adapter->GPSGetDefaultPort(); !port.isEmpty())
        gps.port = port;
}

bool CSettings::LoadFile(QStringView path, const CSystemLibrary* adapter) {
    const auto ini = CIniFile::Load(path);
    if (!ini && platform::GetFileInfo(path))
        return false;
    Load(ini.value_or(CIniFile()), adapter);
    return true;
}

bool CSettings::SaveFile(QStringView path, const CSystemLibrary* adapter) const {
    CIniFile ini;
    KeyWriter writer{.ini = ini, .path = path};
    WriteValue(ini, kPingServersSection, kPingServerCountKey, pingServers.size());
    ForEachKey(*this, writer);
    SaveBarcodeTemplates(barcodeTemplates, ini);
    if (adapter)
        SaveAdapterScannerSettings(*adapter, ini);
    if (!ini.Save(path))
        return false;
    if (!writer.lost.isEmpty()) {
        std::cerr << "KS: " << platform::ToHostPath(path) << ": "
                  << writer.lost.join(QStringLiteral(", ")).toStdString()
                  << " not protected, kept as the file had them: " << WhySecretsCannotBeProtected()
                  << '\n';
    }
    return true;
}

} // namespace ks
