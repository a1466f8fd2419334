#include "base/zip.h"

#include "base/paths.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

#include <random>

namespace ks::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr QStringView kArchive = u"\\a.zip";

/// Several blocks long, whether packed or not.
std::string LargeContent() {
    std::mt19937 random(1);
    std::string bytes(100'000, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>('a' + random() % 16);
    return bytes;
}

class Zip : public testing::Test {
protected:
    ToolResult Run(const std::vector<std::string>& command) {
        return RunTool(command, m_folder.Host("files"));
    }

    QString Source(const QString& name, std::string_view content) {
        const QString path = JoinPath(u"\\in", name);
        m_folder.Write(path, content);
        return path;
    }

    /// An archive of one file under a name that no archiver would store.
    void ArchiveNamed(const std::string& name) {
        const std::string standIn(name.size(), '#');
        ASSERT_EQ(CreateZipArchive({Source(standIn.c_str(), name)}, kArchive, "", true), RESULT_OK);
        m_folder.Write(kArchive, QByteArray::fromStdString(m_folder.Read(kArchive))
                                     .replace(standIn.c_str(), name.c_str())
                                     .toStdString());
    }

    TerminalFolder m_folder;
};

class ZipWithPassword : public Zip, public testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(, ZipWithPassword, testing::Values("", "pass"));

TEST_P(ZipWithPassword, OtherArchiversReadOurs) {
    const QStringList files = {Source("big.txt", LargeContent()), Source("empty", ""),
                               Source("x.zip", "stored"), Source("y.ZIP", "deflated")};
    ASSERT_EQ(CreateZipArchive(files, kArchive, GetParam(), false), RESULT_OK);

    const ToolResult unpacked = Run({"unzip", "-p", "-P", GetParam(), "a.zip"});
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_TRUE(unpacked.output == LargeContent() + "storeddeflated");
    EXPECT_EQ(Run({"unzip", "-t", "-P", GetParam(), "a.zip"}).status, 0);
    EXPECT_EQ(Run({"unzip", "-t", "-P", "wrong", "a.zip"}).status == 0, GetParam().empty());
    const std::string listing = Run({"unzip", "-v", "a.zip"}).output;
    EXPECT_THAT(listing, ContainsRegex("Stored[^\n]*x\\.zip"));
    EXPECT_THAT(listing, ContainsRegex("Defl[^\n]*y\\.ZIP"));
    EXPECT_TRUE(FileExists(files[0]));
}

TEST_P(ZipWithPassword, WeReadOtherArchivers) {
    Source("sub\\big.txt", LargeContent());
    ASSERT_EQ(platform::SetReadOnly(Source("small", "x"), true), ERROR_SUCCESS);
    ASSERT_EQ(platform::CreateFolder(u"\\in\\hollow"), ERROR_SUCCESS);
    std::vector<std::string> command = {"zip", "-r", "a.zip", "in"};
    if (!GetParam().empty())
        command.insert(command.end(), {"-P", GetParam()});
    ASSERT_EQ(Run(command).status, 0);

    ASSERT_EQ(ExtractZipArchive(kArchive, GetParam(), u"\\out"), RESULT_OK);
    EXPECT_TRUE(m_folder.Read(u"\\out\\in\\sub\\big.txt") == LargeContent());
    EXPECT_EQ(m_folder.Read(u"\\out\\in\\small"), "x");
    EXPECT_TRUE(platform::GetFileInfo(u"\\out\\in\\small").value().isReadOnly);
    EXPECT_TRUE(platform::GetFileInfo(u"\\out\\in\\hollow").value().isFolder);
}

TEST_P(ZipWithPassword, NameAndTimesSurviveAndAReadOnlyFileIsReplaced) {
    const QString source = Source(u"Ж.txt"_s, "new");
    ASSERT_EQ(platform::SetFileTimes(source, 1'000'000'001, 1'100'000'001), ERROR_SUCCESS);
    ASSERT_EQ(CreateZipArchive({source}, kArchive, GetParam(), true), RESULT_OK);
    EXPECT_FALSE(m_folder.Exists(source));
    EXPECT_THAT(m_folder.Read(kArchive), HasSubstr("\x86.txt"));

    m_folder.Write(source, "old");
    ASSERT_EQ(platform::SetReadOnly(source, true), ERROR_SUCCESS);
    ASSERT_EQ(ExtractZipArchive(kArchive, GetParam(), u"\\in\\"), RESULT_OK);
    const platform::FileInfo info = platform::GetFileInfo(source).value();
    EXPECT_EQ(info.writeTime, 1'000'000'001);
    EXPECT_EQ(info.accessTime, 1'100'000'001);
    EXPECT_FALSE(info.isReadOnly);
    EXPECT_EQ(m_folder.Read(source), "new");
}

TEST_F(Zip, OnlyNamesMarkedUtf8AreReadAsUtf8) {
    // Raw UTF-8 without the flag, as some archivers write it, and bytes that the flag misnames.
    const std::string script = R"(
import struct, zipfile
entries = [("Товары.txt".encode(), 0, b"raw"), ("Акции.txt".encode("cp866"), 0x800, b"misnamed")]
with zipfile.ZipFile("a.zip", "w") as z:
    for number, (stored, _, data) in enumerate(entries):
        z.writestr(str(number).ljust(len(stored), "#"), data)
archive = bytearray(open("a.zip", "rb").read())
for number, (stored, flags, _) in enumerate(entries):
    archive = archive.replace(str(number).ljust(len(stored), "#").encode(), stored)
    # The flags of the local header and of the central directory.
    for signature, offset in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        at = -1
        for _ in range(number + 1):
            at = archive.find(signature, at + 1)
        struct.pack_into("<H", archive, at + offset, struct.unpack_from("<H", archive, at + offset)[0] | flags)
open("a.zip", "wb").write(archive)
)";
    ASSERT_EQ(RunTool({"/usr/bin/python3", "-"}, m_folder.Host("files"), script).status, 0);

    ASSERT_EQ(ExtractZipArchive(kArchive, "", u"\\out"), RESULT_OK);
    EXPECT_THAT(ListFolderFiles(u"\\out\\*"),
                testing::UnorderedElementsAre(u"¦в¦-¦-¦-TАTЛ.txt"_s, u"Акции.txt"_s));
    EXPECT_EQ(m_folder.Read(u"\\out\\Акции.txt"), "misnamed");
}

TEST_F(Zip, NoEntryLandsOutsideTheFolder) {
    for (const std::string name : {"../../a", "C:\\a", "/\\//a", "x/../a", "C:../a", "../C:/D:a"}) {
        ArchiveNamed(name);
        EXPECT_EQ(ExtractZipArchive(kArchive, "", u"\\out\\deep"), RESULT_OK);
        EXPECT_EQ(m_folder.Read(u"\\out\\deep\\a"), name);
    }
    ArchiveNamed("abc/..");
    EXPECT_EQ(ExtractZipArchive(kArchive, "", u"\\other"), RESULT_ARCHIVE_EXTRACT_FAILED);
    EXPECT_FALSE(FileExists(u"\\other"));
}

TEST_F(Zip, AWrongPasswordOrChecksumKeepsTheOldFile) {
    const QString source = Source("x.gz", "new content");
    ASSERT_EQ(CreateZipArchive({source}, u"\\locked.zip", "pass", false), RESULT_OK);
    ASSERT_EQ(CreateZipArchive({source}, kArchive, "", false), RESULT_OK);
    std::string damaged = m_folder.Read(kArchive);
    damaged[damaged.find("new content")] = 'N';
    m_folder.Write(kArchive, damaged);
    m_folder.Write(source, "old");
    ASSERT_EQ(platform::SetReadOnly(source, true), ERROR_SUCCESS);

    EXPECT_EQ(ExtractZipArchive(u"\\locked.zip", "wrong", u"\\in"), RESULT_ARCHIVE_EXTRACT_FAILED);
    EXPECT_EQ(ExtractZipArchive(u"\\locked.zip", "", u"\\in"), RESULT_ARCHIVE_EXTRACT_FAILED);
    EXPECT_EQ(ExtractZipArchive(kArchive, "", u"\\in"), RESULT_ARCHIVE_EXTRACT_FAILED);
    EXPECT_EQ(ExtractZipArchive(source, "", u"\\in"), RESULT_ARCHIVE_EXTRACT_FAILED);
    EXPECT_EQ(m_folder.Read(source), "old");
    EXPECT_TRUE(platform::GetFileInfo(source).value().isReadOnly);
    EXPECT_THAT(ListFolderFiles(u"\\in\\*"), ElementsAre("x.gz"));
}

TEST_F(Zip, NoDamagedByteYieldsWrongContent) {
    const std::string content(300, 'z');
    ASSERT_EQ(CreateZipArchive({Source("a", content)}, kArchive, "", true), RESULT_OK);
    const std::string whole = m_folder.Read(kArchive);
    for (size_t i = 0; i < whole.size(); ++i) {
        std::string damaged = whole;
        damaged[i] ^= '\xFF';
        m_folder.Write(kArchive, damaged);
        std::ignore = ExtractZipArchive(kArchive, "", u"\\out");
        for (const QString& name : ListFolderFiles(u"\\out\\*"))
            EXPECT_EQ(m_folder.Read(JoinPath(u"\\out", name)), content) << i;
    }
}

TEST_F(Zip, SourcesAreKeptWhateverFails) {
    const QString source = Source("a", "data");
    EXPECT_EQ(CreateZipArchive({source, "\\missing"}, kArchive, "", true),
              RESULT_ARCHIVE_CREATE_FAILED);
    EXPECT_EQ(CreateZipArchive({source}, u"\\no\\a.zip", "", true), RESULT_ARCHIVE_CREATE_FAILED);

    // Fails each file operation in turn, until a run has none left to fail.
    Result result = RESULT_ARCHIVE_CREATE_FAILED;
    for (int failing = 0; result != RESULT_OK; ++failing) {
        ASSERT_TRUE(FileExists(source)) << failing;
        int count = 0;
        platform::SetFileFault([&](platform::FileOperation operation, const std::string&) {
            const bool writes = operation != platform::FileOperation::Read;
            return writes && count++ == failing ? ERROR_DISK_FULL : ERROR_SUCCESS;
        });
        result = CreateZipArchive({source}, kArchive, "", true);
        platform::SetFileFault({});
    }
    EXPECT_EQ(Run({"unzip", "-p", "a.zip"}).output, "data");
}

} // namespace
} // namespace ks::test
