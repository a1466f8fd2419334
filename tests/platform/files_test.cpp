#include "platform/files.h"

#include "platform/literals.h"
#include "platform/registry.h"
#include "platform/terminal.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>
#include <sys/stat.h>

#include <functional>

namespace ks::platform {
namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

class Files : public testing::Test {
protected:
    static QStringList Names(QStringView pattern) {
        QStringList names;
        for (const FileInfo& file : FindFiles(pattern))
            names.append(file.name);
        return names;
    }

    static size_t EntryCount(const fs::path& folder) {
        return static_cast<size_t>(std::ranges::distance(fs::directory_iterator(folder)));
    }

    test::TerminalFolder terminal;
};

TEST_F(Files, NoPathLeavesTheTerminalOrItsShare) {
    const struct {
        QStringView path;
        const char* host;
    } cases[] = {
        {u"\\..\\..\\secret.key", "files/secret.key"},
        {u"../devices/COM1", "files/devices/COM1"},
        {u"\\KS\\a\\..\\.\\..\\..\\b", "files/b"},
        {u"/etc/passwd", "files/etc/passwd"},
        {u"\\\\pc\\docs\\..\\..\\..\\x", "shares/pc/docs/x"},
        {u"\\\\..\\..\\pc\\docs\\x", "shares/pc/docs/x"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ToHostPath(row.path), terminal.Host(row.host));

    const char16_t hiddenDots[] = {u'\\', u'.', 0xD800, u'.', u'\\', u'x', 0};
    for (const QStringView path : {QStringView(hiddenDots), QStringView(u"\\..\0\\x", 6),
                                   QStringView(u"\\\\pc"), QStringView()})
        EXPECT_EQ(ToHostPath(path), "");
}

TEST_F(Files, SpellingsThatDifferInCaseAreOneFile) {
    ASSERT_EQ(WriteWholeFile(u"\\KS\\Config", "old"), 0);
    ASSERT_EQ(WriteWholeFile(u"\\ks\\CONFIG", "new"), 0);
    ASSERT_EQ(WriteWholeFile(u"\\KS\\Отчёт", "x"), 0);
    EXPECT_EQ(terminal.Read(u"/KS/Config"), "new");
    EXPECT_TRUE(IsSameFile(u"\\ks\\ОТЧЁТ", u"\\KS\\отчёт"));

    EXPECT_EQ(MoveFile(u"\\KS\\Config", u"\\KS\\config", IfExists::Replace), 0);
    EXPECT_THAT(Names(u"\\KS\\*"), ElementsAre(u"config"_s, u"Отчёт"_s));
    EXPECT_EQ(terminal.Read(u"\\KS\\Config"), "new");
}

TEST_F(Files, FailuresHaveTheNumbersThatScriptsKnow) {
    terminal.Write(u"\\a", "a");
    terminal.Write(u"\\locked", "keep");
    ASSERT_EQ(SetReadOnly(u"\\locked", true), 0);
    CFile file;
    EXPECT_EQ(file.Open(u"\\none", OpenMode::Read), 2);
    EXPECT_EQ(file.Open(u"\\none\\x", OpenMode::Create), 3);
    EXPECT_EQ(file.Open(u"\\KS", OpenMode::Read), 5);
    EXPECT_EQ(file.Open(u"\\locked", OpenMode::Create), 5);
    EXPECT_EQ(RemoveFile(u"\\locked"), 5);
    EXPECT_EQ(MoveFile(u"\\a", u"\\locked", IfExists::Replace), 5);
    EXPECT_EQ(CreateFolders(u"\\\\pc\\docs\\new"), 53);
    EXPECT_EQ(CopyFile(u"\\a", u"\\locked", IfExists::Fail), 80);
    EXPECT_EQ(MoveFile(u"\\a", u"\\locked", IfExists::Fail), 183);
    EXPECT_EQ(MoveFile(u"\\a", u"\\none\\a", IfExists::Fail), 3);
    EXPECT_EQ(CreateFolder(u"\\ks"), 183);
    EXPECT_EQ(terminal.Read(u"\\locked"), "keep");
}

/// However it is spelt, a file held open is neither deleted, replaced, cut, written nor moved,
/// nor is the folder it is in, and each refusal leaves every file as it was.
TEST_F(Files, AFileHeldOpenIsRefusedByEveryWriterHoweverItIsSpelt) {
    ASSERT_EQ(CreateFolder(u"\\KSDB"), 0);
    ASSERT_EQ(WriteWholeFile(u"\\KSDB\\data.ksdb", "records"), 0);
    ASSERT_EQ(WriteWholeFile(u"\\KS\\other", "other"), 0);
    struct stat status {};
    ASSERT_EQ(stat(terminal.Host("files/KSDB/data.ksdb").c_str(), &status), 0);
    CFileHold hold(status.st_dev, status.st_ino, terminal.Host("files/KSDB/data.ksdb").string());

    const struct {
        const char* what;
        std::function<SystemError()> operation;
    } cases[] = {
        {"delete", [] { return RemoveFile(u"\\KSDB\\data.ksdb"); }},
        {"delete by another spelling",
         [] { return RemoveFile(u"\\ks\\x\\..\\..\\ksdb/DATA.KSDB"); }},
        {"copy onto",
         [] { return CopyFile(u"\\KS\\other", u"/KSDB/Data.ksdb", IfExists::Replace); }},
        {"move onto",
         [] { return MoveFile(u"\\KS\\other", u"\\KSDB\\data.ksdb", IfExists::Replace); }},
        {"move away",
         [] { return MoveFile(u"\\KSDB\\data.ksdb", u"\\KS\\moved", IfExists::Fail); }},
        {"change the case of its name",
         [] { return MoveFile(u"\\KSDB\\data.ksdb", u"\\KSDB\\DATA.KSDB", IfExists::Fail); }},
        {"move its folder", [] { return MoveFile(u"\\KSDB", u"\\Away", IfExists::Fail); }},
        {"replace", [] { return WriteWholeFile(u"\\KSDB\\data.ksdb", "lost"); }},
        {"cut",
         [] {
             CFile file;
             return file.Open(u"\\KSDB\\data.ksdb", OpenMode::Create);
         }},
        {"write into",
         [] {
             CFile file;
             return file.Open(u"\\KSDB\\data.ksdb", OpenMode::Update);
         }},
        {"append to",
         [] {
             CFile file;
             return file.Open(u"\\KSDB\\data.ksdb", OpenMode::Append);
         }},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(row.operation(), ERROR_SHARING_VIOLATION) << row.what;
        EXPECT_EQ(terminal.Read(u"/KSDB/data.ksdb"), "records") << row.what;
        EXPECT_EQ(terminal.Read(u"/KS/other"), "other") << row.what;
        EXPECT_EQ(EntryCount(terminal.Host("files/KSDB")), 1U) << row.what;
    }
    EXPECT_TRUE(IsHeldOpen(u"\\KSDB\\DATA.ksdb"));
    EXPECT_FALSE(IsHeldOpen(u"\\KS\\other"));
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(u"\\KSDB\\data.ksdb", bytes), 0);
    EXPECT_EQ(bytes, "records");

    // Another file that takes its name is not the one held, and once let go it is a file again.
    ASSERT_EQ(MoveFile(u"\\KS\\other", u"\\KS\\second", IfExists::Fail), 0);
    hold.Release();
    EXPECT_EQ(RemoveFile(u"\\KSDB\\data.ksdb"), 0);
}

TEST_F(Files, MasksKnowOnlyStarAndQuestionMark) {
    for (const QStringView name : {u"\\d\\B.TXT", u"\\d\\a.txt", u"\\d\\[a]xy", u"\\d\\Я.txt"})
        terminal.Write(name, "");
    EXPECT_THAT(Names(u"\\d\\?.txt"), ElementsAre(u"a.txt"_s, u"B.TXT"_s, u"Я.txt"_s));
    EXPECT_THAT(Names(u"\\d\\[a]*"), ElementsAre(u"[a]xy"_s));
    EXPECT_THAT(Names(u"\\D\\я*t*t"), ElementsAre(u"Я.txt"_s));
    EXPECT_EQ(Names(u"\\d\\*.*").size(), 4);
    EXPECT_THAT(Names(u"\\none\\*"), ElementsAre());
}

TEST_F(Files, AFailedReplacementLeavesTheOldFileAndNothingElse) {
    terminal.Write(u"\\KS\\Config", "old");
    using enum FileOperation;
    for (const FileOperation failing : {Open, Write, Flush, Close, Rename}) {
        SetFileFault([failing](FileOperation operation, const std::string&) {
            return operation == failing ? ERROR_DISK_FULL : ERROR_SUCCESS;
        });
        EXPECT_EQ(WriteWholeFile(u"\\KS\\Config", "new"), ERROR_DISK_FULL);
        EXPECT_EQ(terminal.Read(u"\\KS\\Config"), "old");
        EXPECT_EQ(EntryCount(terminal.Host("files/KS")), 1U);
    }
}

TEST_F(Files, AMoveReachesAStorageCardOnAnotherFileSystem) {
    const QTemporaryDir card(u"/dev/shm/ks-card"_s);
    if (!card.isValid())
        GTEST_SKIP() << "no second file system";
    fs::create_symlink(card.path().toStdString(), terminal.Host("files/Card"));
    const std::string bytes(200'000, 'x');
    terminal.Write(u"\\a", bytes);
    EXPECT_EQ(MoveFile(u"\\a", u"\\card\\b", IfExists::Fail), 0);
    EXPECT_EQ(terminal.Read(u"\\Card\\b"), bytes);
    EXPECT_FALSE(terminal.Exists(u"\\a"));
}

TEST_F(Files, TheSecretKeyIsPrivateStableAndNeverWrittenOver) {
    const auto key = SecretKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(SecretKey(), key);
    EXPECT_EQ(fs::status(terminal.Host("secret.key")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    test::WriteHostFile(terminal.Host("secret.key"), "damaged");
    EXPECT_FALSE(SecretKey());
    EXPECT_EQ(test::ReadHostFile(terminal.Host("secret.key")), "damaged");
}

TEST_F(Files, TheRegistryKeepsAnyTextAndListsTheSerialPorts) {
    const QString awkward = u" \\KS\n[x]\r\n=%41 я"_s;
    ASSERT_TRUE(registry::WriteText(u"HKLM\\init", u"[Launch=50]", awkward));
    ASSERT_TRUE(registry::WriteBytes(u"HKLM\\init", u"Depend", std::string("\x32\0", 2)));
    ASSERT_TRUE(registry::WriteNumber(u"Other", u"Depend", -7));
    EXPECT_EQ(registry::ReadText(u"hklm\\INIT", u"[launch=50]"), awkward);
    EXPECT_EQ(registry::ReadBytes(u"HKLM\\init", u"Depend"), std::string("\x32\0", 2));
    EXPECT_EQ(registry::ReadNumber(u"HKLM\\init", u"Depend"), std::nullopt);
    EXPECT_TRUE(registry::DeleteValue(u"HKLM\\init", u"Depend"));
    EXPECT_THAT(registry::ValueNames(u"HKLM\\init"), ElementsAre(u"[Launch=50]"_s));
    EXPECT_EQ(registry::ReadNumber(u"Other", u"Depend"), -7);

    test::WriteHostFile(terminal.Host("host/ttyUSB0"), "");
    fs::create_symlink(terminal.Host("host/ttyUSB0"), terminal.Host("devices/COM10"));
    fs::create_symlink("/dev/null", terminal.Host("devices/COM2"));
    EXPECT_EQ(registry::ReadText(u"HKLM\\Drivers\\Active\\01", u"Name"), u"COM2:"_s);
    EXPECT_EQ(registry::ReadText(u"HKLM\\Drivers\\Active\\02", u"Key"),
              u"Drivers\\BuiltIn\\USBSerial"_s);

    ASSERT_TRUE(registry::WriteText(u"HKLM\\Drivers\\Active\\07", u"Name", u"COM7:"));
    ASSERT_TRUE(registry::WriteText(u"HKLM\\Drivers\\Active\\07\\Deeper", u"Name", u"x"));
    EXPECT_THAT(registry::SubkeyNames(u"hklm\\drivers\\active"), ElementsAre("07", "01", "02"));
    EXPECT_THAT(registry::SubkeyNames(u"HKLM"), ElementsAre("init"));
}

} // namespace
} // namespace ks::platform
