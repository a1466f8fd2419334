#include "base/settings/settings.h"

#include "adapter/scan_params.h"
#include "base/code_pages.h"
#include "base/settings/ini_file.h"
#include "base/system_library.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

namespace ks::test {
namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;

constexpr QStringView kPath = u"\\KS\\KS.ini";

class Settings : public testing::Test {
protected:
    void Load(std::string_view text, const CSystemLibrary* adapter = nullptr) {
        m_folder.Write(kPath, text);
        ASSERT_TRUE(m_settings.LoadFile(kPath, adapter));
    }

    std::string Save(const CSystemLibrary* adapter = nullptr) {
        EXPECT_TRUE(m_settings.SaveFile(kPath, adapter));
        return m_folder.Read(kPath);
    }

    CSettings Reloaded() {
        CSettings settings;
        EXPECT_TRUE(settings.LoadFile(kPath));
        return settings;
    }

    TerminalFolder m_folder;
    CSettings m_settings;
};

TEST_F(Settings, AMissingFileGivesTheDefaultsAndIsSavedInWindows1251) {
    m_settings.gps.port = u"COM1:"_s;
    ASSERT_TRUE(m_settings.LoadFile(kPath));
    EXPECT_EQ(m_settings, CSettings());

    m_settings.printer.name = u"Ж"_s;
    const std::string file = Save();
    for (const char* text : {"[Communication]\r\nPortName = TCPIP:\r\n", "\r\nTCPPort = 6000\r\n",
                             "\r\nPath = \\KSDB\r\n", "\r\n\r\n[Printer]\r\nName = \xC6\r\n",
                             "\r\n01:NodeType[2] = 1\r\n01:WareCodeStart[2] = 2\r\n",
                             "\r\n01:QuantityMult[3] = 0.001000\r\n"}) {
        EXPECT_THAT(file, HasSubstr(text));
    }
    EXPECT_EQ(Reloaded(), m_settings);
}

TEST_F(Settings, AHandWrittenFileIsReadLeniently) {
    Load("VKType = 9\n"
         "[Common]\n hidekeyboard = 1\nHideKeyboard = 2\nVKType\nOptimizeFilters = yes\nOwn = 1\n"
         "[common]\nConfigAutoStart = 1\n"
         "[Printer]\nAddr = lost\n"
         "[E-Mail]\r\nSMTP Port   =   2525  \r\n"
         "[PingServers]\ncount = 2\n00:TTL = 300\n00:DataSize = 70000\n00:Timeout = -1\n"
         "[Printer]\nName = a=b");
    CSettings expected;
    expected.common.hideKeyboard = 1;
    expected.common.optimizeFilters = 0;
    expected.mail.smtpPort = 2525;
    expected.pingServers = {{.ttl = 44, .timeout = UINT32_MAX, .dataSize = 4464}, {}};
    expected.printer.name = u"a=b"_s;
    EXPECT_EQ(m_settings, expected);

    EXPECT_THAT(Save(), Not(HasSubstr("Own")));
    EXPECT_EQ(Reloaded(), expected);
}

TEST_F(Settings, ADamagedFileCannotExhaustMemoryOrOverflow) {
    Load("[PingServers]\ncount = 2000000000\n[AdvBarcode]\nAdvBarcodeNum = 1\n01:ElemsNum = 1\n"
         "01:NodeType[1] = 1\n01:WareCodeStart[1] = -2000000000\n01:WareCodeEnd[1] = 2000000000");
    EXPECT_EQ(m_settings.pingServers.size(), 1000u);
    EXPECT_LT(m_settings.barcodeTemplates.items.at(0).GetMaskText().size(), 200'000);
}

TEST_F(Settings, AValueOfAnyLengthStaysOnItsLine) {
    m_settings.communication.tcpHost = u"pc\r\nSyncDateTime = 1"_s;
    m_settings.autoUpdate.filePath = QString(5000, u'ж');
    Save();
    m_settings.communication.tcpHost = u"pcSyncDateTime = 1"_s;
    EXPECT_EQ(Reloaded(), m_settings);
}

TEST_F(Settings, SecretsGivenPlainAreSavedEncrypted) {
    Load("[E-Mail]\nPassword = secret-1\n[Communication]\nBTKey = secret-2\nRSUserPass = secret-3\n"
         "[Common]\nSettingsPassword = secret-4\nCfgLoadPassword = secret-5\n"
         "ConfigDigestSeed = secret-6\nConfigKey = secret-7\n[Printer]\nKey = secret-8\n");
    EXPECT_EQ(m_settings.printer.key, u"secret-8"_s);
    EXPECT_THAT(Save(), Not(HasSubstr("secret-")));
    EXPECT_EQ(Reloaded(), m_settings);

    m_settings.common.settingsPassword = u" 密 "_s;
    Save();
    EXPECT_EQ(Reloaded(), m_settings);
}

TEST_F(Settings, ADamagedSecretStillLocks) {
    m_settings.common.settingsPassword = u"1234"_s;
    const QString stored = CIniFile::Parse(Save()).GetString(u"Common", u"SettingsPassword");
    QString flipped = stored;
    flipped[22] = flipped[22] == u'A' ? u'B' : u'A';
    for (const QString& damaged : {flipped, stored.left(10), stored.left(4)}) {
        Load("[Common]\nSettingsPassword = " + WideToAnsi(damaged));
        EXPECT_EQ(m_settings.common.settingsPassword, damaged);
    }
}

// Without a key every other setting is still saved, and a secret keeps the text that the file
// held, or is left out; no new secret is written in the clear.
TEST_F(Settings, WithoutAKeyTheOtherSettingsAreSavedAndNoSecretInTheClear) {
    m_settings.mail.password = u"1234"_s;
    const std::string before = Save();
    const QString stored = CIniFile::Parse(before).GetString(u"E-Mail", u"Password");
    const auto unusableKeys = {
        +[](const std::filesystem::path& file) { WriteHostFile(file, std::string(62, 'a')); },
        +[](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
    };
    for (const auto damage : unusableKeys) {
        std::filesystem::remove(m_folder.Host("secret.key"));
        damage(m_folder.Host("secret.key"));
        m_settings.mail.password = u"5678"_s;
        m_settings.common.settingsPassword = u"9999"_s;
        m_settings.communication.tcpPort = 6001;

        testing::internal::CaptureStderr();
        ASSERT_TRUE(m_settings.SaveFile(kPath));
        const std::string errors = testing::internal::GetCapturedStderr();
        const CIniFile saved = CIniFile::Parse(m_folder.Read(kPath));
        EXPECT_EQ(saved.GetString(u"E-Mail", u"Password"), stored);
        EXPECT_EQ(saved.GetString(u"Common", u"SettingsPassword"), u""_s);
        EXPECT_EQ(saved.GetInt(u"Communication", u"TCPPort"), 6001);
        EXPECT_THAT(m_folder.Read(kPath), Not(AnyOf(HasSubstr("5678"), HasSubstr("9999"))));
        EXPECT_EQ(std::ranges::count(errors, '\n'), 1) << errors;
        EXPECT_THAT(errors, AllOf(HasSubstr("E-Mail Password, Common SettingsPassword"),
                                  HasSubstr("secret.key")));

        // What the file held is read back as it stands, and so is kept without a word.
        ASSERT_TRUE(m_settings.LoadFile(kPath));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(m_settings.SaveFile(kPath));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(CIniFile::Parse(m_folder.Read(kPath)).GetString(u"E-Mail", u"Password"), stored);
    }

    // A password that the administrator typed into the file goes on locking, as it stood, and a
    // key that the file lacked stays out.
    Load("[Common]\nSettingsPassword = 4321\n");
    m_settings.mail.password = u"5678"_s;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_settings.SaveFile(kPath));
    EXPECT_THAT(
        testing::internal::GetCapturedStderr(),
        AllOf(HasSubstr("E-Mail Password, Common SettingsPassword"), HasSubstr("secret.key")));
    const CIniFile saved = CIniFile::Parse(m_folder.Read(kPath));
    EXPECT_EQ(saved.GetString(u"Common", u"SettingsPassword"), u"4321"_s);
    EXPECT_EQ(saved.Find(u"E-Mail", u"Password"), std::nullopt);
    EXPECT_EQ(Reloaded().common.settingsPassword, u"4321"_s);
}

TEST_F(Settings, AFailedSaveLeavesTheFileAsItWas) {
    using platform::FileOperation;
    const std::string before = Save();
    m_settings.communication.tcpPort = 1;
    for (const auto failing :
         {FileOperation::Open, FileOperation::Write, FileOperation::Flush, FileOperation::Rename}) {
        platform::SetFileFault([failing](FileOperation operation, const std::string&) {
            return operation == failing ? ERROR_DISK_FULL : ERROR_SUCCESS;
        });
        EXPECT_FALSE(m_settings.SaveFile(kPath));
        platform::SetFileFault({});
        EXPECT_EQ(m_folder.Read(kPath), before);
    }
}

TEST_F(Settings, AnUnreadableFileIsNotTakenForAMissingOne) {
    Save();
    platform::SetFileFault([](auto, const auto&) { return ERROR_ACCESS_DENIED; });
    EXPECT_FALSE(m_settings.LoadFile(kPath));
    platform::SetFileFault({});
}

TEST_F(Settings, TheReferenceNamesEveryKey) {
    const std::string reference = ReadHostFile(SourcePath("docs/settings.md"));
    for (const QString& line : AnsiToWide(Save()).split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        const QString name = line.section(u" = "_s, 0, 0);
        if (!name.front().isDigit()) {
            EXPECT_THAT(reference, HasSubstr('`' + name.toStdString() + '`'));
        }
    }
}

class AdapterSettings : public Settings {
protected:
    AdapterSettings() {
        SystemLibraryTable table{.size = kSystemLibraryTableSize, .version = kSystemLibraryVersion};
        table.ScanGetSettingsInfo = [](ScanSettingsInfo* info) {
            *info = s_info;
            return 0;
        };
        table.FindFunction = [](const char16_t* name, void** function) -> int32_t {
            *function = reinterpret_cast<void*>(+[](char16_t* port, int32_t size) {
                return static_cast<int32_t>(std::u16string_view(u"COM7:").copy(port, size));
            });
            return QStringView(name) == u"GPSGetDefaultPort";
        };
        m_adapter.Bind(&table);
    }

    static inline ScanSettingsInfo s_info;
    CSystemLibrary m_adapter;
};

TEST_F(AdapterSettings, ParametersAreStoredByChoiceTextInTheirOwnOrder) {
    CScanParamList parameters;
    parameters.Add({1, u"Aim", u"On", {{u"On", u"1"}, {u"Off", u"0"}}});
    parameters.Add({0, u"Beam", u"3"});
    parameters.Add({9, u"Hidden", u"x"});
    s_info = {.storeKind = ScanSettingsInfo::kStoreParameterList, .parameters = &parameters};

    Load("[Scanner]\nAim = Off\n[GPS]\nPort = COM1:", &m_adapter);
    EXPECT_EQ(parameters.Find(u"Aim").GetValue(), u"0");
    EXPECT_EQ(m_settings.gps.port, u"COM7:"_s);
    EXPECT_THAT(Save(&m_adapter),
                HasSubstr("[Scanner]\r\nSoftGoodReadSound = \r\nBeam = 3\r\nAim = Off\r\n\r\n"));
}

TEST_F(AdapterSettings, TextsAreCutToTheAdaptersBuffer) {
    const std::tuple<int32_t, std::string, size_t> stores[] = {
        {ScanSettingsInfo::kStoreFilePath, "SysIniFile = ", 260},
        {ScanSettingsInfo::kStoreText, "Settings = ", 1023},
    };
    for (const auto& [kind, key, capacity] : stores) {
        std::vector<char16_t> buffer(capacity + 1, u'?');
        s_info = {.storeKind = kind, .settingsText = buffer.data(), .settingsPath = buffer.data()};
        Load("[Scanner]\n" + key + std::string(2000, 'x'), &m_adapter);
        EXPECT_EQ(buffer.back(), u'\0');
        EXPECT_THAT(Save(&m_adapter), HasSubstr(key + std::string(capacity, 'x') + "\r\n"));
    }
}

} // namespace
} // namespace ks::test
