#include "base/byte_writer.h"
#include "base/line_reader.h"
#include "base/log_file.h"
#include "base/paths.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "platform/terminal.h"
#include "tests/support/heap_peak.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <QDateTime>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Paths, JoinAndSplit) {
    EXPECT_EQ(JoinPath(u"\\A\\", u"\\\\b.txt"), u"\\A\\b.txt"_s);
    EXPECT_EQ(JoinPath(u"\\A", u"b"), u"\\A\\b"_s);
    EXPECT_EQ(JoinPath(u"", u"\\x"), u"\\x"_s);
    EXPECT_EQ(JoinPath(u"\\A", u""), u"\\A"_s);
    EXPECT_EQ(SplitPath(u"\\A\\b.txt").folder, u"\\A\\"_s);
    EXPECT_EQ(SplitPath(u"b.txt").name, u"b.txt"_s);
    EXPECT_EQ(GetSettingsFilePath(), u"\\KS\\KS.ini"_s);
}

TEST(Paths, FilesAreToldFromFolders) {
    const TerminalFolder folder;
    folder.Write(u"\\In\\a.txt", "abc");
    folder.Write(u"\\In\\b.txt\\inner", "");
    EXPECT_EQ(GetFileLength(u"\\in\\A.TXT"), 3);
    EXPECT_TRUE(FileExists(u"\\In\\b.txt\\inner"));
    EXPECT_FALSE(FileExists(u"\\In\\b.txt"));
    EXPECT_THAT(ListFolderFiles(u"\\In\\*.txt"), ElementsAre("a.txt"));
    EXPECT_TRUE(ParentFolderExists(u"\\new"));
    EXPECT_TRUE(ParentFolderExists(u"\\In\\new"));
    EXPECT_FALSE(ParentFolderExists(u"\\In\\a.txt\\new"));
    EXPECT_FALSE(ParentFolderExists(u"\\Out\\new"));
}

TEST(LineReader, LinesOfAnyLengthComeBackWhole) {
    const TerminalFolder folder;
    // The first line's CR LF straddles the end of the first block.
    const std::string first(64 * 1024 - 1, 'a');
    const std::string second(200'000, 'b');
    const std::string content = first + "\r\n" + second + "\n\nc\rd";
    folder.Write(u"\\lines", content);

    CLineReader reader;
    ASSERT_EQ(reader.Open(u"\\lines"), RESULT_OK);
    EXPECT_EQ(reader.ReadLine(), first);
    EXPECT_EQ(reader.ReadLine(), second);
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.LineHadBreak());
    EXPECT_EQ(reader.ReadLine(), "c\rd");
    EXPECT_FALSE(reader.LineHadBreak());
    EXPECT_EQ(reader.Position(), std::ssize(content));
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
    EXPECT_EQ(reader.Error(), RESULT_OK);
    EXPECT_EQ(reader.Open(u"\\missing"), ERROR_FILE_NOT_FOUND);
}

TEST(LineReader, AReadErrorYieldsNoHalfLine) {
    const TerminalFolder folder;
    folder.Write(u"\\lines", "a\n" + std::string(100'000, 'b'));
    CLineReader reader;
    ASSERT_EQ(reader.Open(u"\\lines"), RESULT_OK);
    EXPECT_EQ(reader.ReadLine(), "a");

    platform::SetFileFault([](auto, const auto&) { return ERROR_IO_DEVICE; });
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
    platform::SetFileFault({});
    EXPECT_EQ(reader.Error(), ERROR_IO_DEVICE);
}

TEST(LineReader, ALineOverTheBoundIsDroppedWholeAndTheNextOneRead) {
    const TerminalFolder folder;
    constexpr size_t kBound = CLineReader::kMaxLineLength;
    const std::string longest(kBound, 'a');
    const std::string content =
        longest + "\r\n" + longest + "\n" + longest + "b\r\nnext\n" + longest + "c";
    folder.Write(u"\\lines", content);

    CLineReader reader;
    ASSERT_EQ(reader.Open(u"\\lines"), RESULT_OK);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(reader.ReadLine(), longest);
        EXPECT_FALSE(reader.LineWasTooLong());
    }
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.LineWasTooLong());
    EXPECT_TRUE(reader.LineHadBreak());
    EXPECT_EQ(reader.ReadLine(), "next");
    EXPECT_FALSE(reader.LineWasTooLong());
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.LineWasTooLong());
    EXPECT_FALSE(reader.LineHadBreak());
    EXPECT_EQ(reader.Position(), std::ssize(content));
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
    EXPECT_EQ(reader.Error(), RESULT_OK);
}

TEST(LineReader, AFileWithoutLineBreaksTakesNoMoreThanTheBound) {
    if (!HeapPeak::IsAvailable())
        GTEST_SKIP() << "the heap is only counted under the sanitizers";
    const TerminalFolder folder;
    // 300 MB of zeros that the file system does not store.
    folder.Write(u"\\binary", "head\n");
    std::filesystem::resize_file(platform::ToHostPath(u"\\binary"), 300'000'000);
    std::ofstream(platform::ToHostPath(u"\\binary"), std::ios::app) << "\ntail";

    const HeapPeak heap;
    CLineReader reader;
    ASSERT_EQ(reader.Open(u"\\binary"), RESULT_OK);
    EXPECT_EQ(reader.ReadLine(), "head");
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.LineWasTooLong());
    EXPECT_EQ(reader.ReadLine(), "tail");
    EXPECT_LT(heap.BytesAboveStart(), 4 << 20);
}

class LogFile : public testing::Test {
protected:
    TestClock m_clock;
    TerminalFolder m_folder;
    CLogFile m_log;
};

TEST_F(LogFile, EntriesAreNumberedAndIndented) {
    m_log.Unindent();
    m_log.WriteEntry(u"один", true);
    m_log.WriteEntry(u"", true);
    m_log.Indent();
    m_log.Indent();
    m_log.WriteEntry(u"a\nb", false);
    m_log.WriteEntry(u"два", true);
    m_log.WriteLine(u"c");
    EXPECT_EQ(m_folder.Read(u"\\KS\\KSUserLog.log"), CByteWriter()
                                                         .WriteUtf16(u"\uFEFF"
                                                                     u"\r\n00000001: один"
                                                                     u"\r\n          \t\ta"
                                                                     u"\r\n          \t\t\tb"
                                                                     u"\r\n00000002: \t\tдва"
                                                                     u"\r\n"
                                                                     u"\r\n          \t\t\tc")
                                                         .Take());
}

TEST_F(LogFile, HigherLevelsAddTheTimeAndThenTheFreeMemory) {
    m_folder.SetFreeMemory(5000);
    m_clock.Advance(1234ms);
    const QString time = platform::LocalTime().toString(u"HH:mm:ss");
    m_log.SetLevel(CLogFile::kLevelTime);
    m_log.WriteEntry(u"a", true);
    m_log.SetLevel(CLogFile::kLevelMemory);
    m_log.WriteLine(u"b");
    EXPECT_THAT(m_log.ReadLines(),
                ElementsAre("", time + " 00001234 00000001: a", "Свободно памяти: 5000 КБ",
                            time + " 00000000 ", "          \tb"));
}

TEST_F(LogFile, LongLinesAreReadBackWhole) {
    const QString longLine(50'000, u'ж');
    for (const QString& line : {u"a"_s, longLine, u"b"_s}) {
        m_log.WriteRaw(line);
        m_log.WriteEmptyLine();
    }
    EXPECT_THAT(m_log.ReadLines(), ElementsAre("a", longLine, "b"));
    EXPECT_THAT(m_log.ReadLines(2), ElementsAre("a", longLine));
    m_log.DeleteFile();
    EXPECT_THAT(m_log.ReadLines(), IsEmpty());
}

} // namespace
} // namespace ks::test
