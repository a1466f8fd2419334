#include "data/transfer/text_file.h"

#include "base/line_reader.h"
#include "data/transfer/column_map.h"
#include "data/transfer/import_errors.h"
#include "platform/terminal.h"
#include "tests/data/transfer/transfer_fixture.h"
#include "tests/support/heap_peak.h"

#include <filesystem>
#include <fstream>

namespace ks::test {
namespace {

using platform::FileOperation;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

class TextFile : public Transfer {
protected:
    Result Export(ExportMode mode = ExportMode::Overwrite) {
        return ExportTextFile(*db, file, mode, progress).result;
    }

    Result Import(std::string_view text, const ImportOptions& options = {}) {
        folder.Write(file.path, text);
        folder.Write(file.flagPath, "");
        return ImportAsItIs(options);
    }

    Result ImportAsItIs(const ImportOptions& options = {}) {
        CImportErrorLog log;
        const Result result = ImportTextFile(*db, file, options, log, progress);
        errors.clear();
        log.ShowImportErrors([this](const QStringList& lines) { errors = lines; });
        EXPECT_FALSE(folder.Exists(u"\\KS\\fileRs.log"));
        return result;
    }

    DelimitedFile file{kGoods, u"\\goods.txt"_s, u"\\ready.flg"_s, ";"};
    QStringList errors;
};

TEST(ColumnMaps, LocalEntriesNeedTheirSemicolonAndServerItemsDoNot) {
    EXPECT_EQ(ParseColumnMap(u""), std::nullopt);
    EXPECT_THAT(ParseColumnMap(u"1;2;3"), Optional(ElementsAre(1, 2)));
    EXPECT_THAT(ParseColumnMap(u";5;;300;"), Optional(ElementsAre(255, 5, 255, 44)));
    EXPECT_THAT(ParseFieldList(u"", 3), ElementsAre(0, 1, 2));
    EXPECT_THAT(ParseFieldList(u"2;;x;1", 3), ElementsAre(1, -1, -1, 0));
    EXPECT_THAT(ParseFieldList(u"2;1;", 3), ElementsAre(1, 0));
}

TEST(ColumnMaps, ALineSplitsAtEachSeparatorAndDropsWhatFollowsTheLast) {
    const std::pair<std::string_view, std::vector<std::string_view>> cases[] = {
        {"a;;b;", {"a", "", "b"}},
        {"a;b;tail", {"a", "b"}},
        {"no separator", {}},
        {";", {""}},
    };
    std::vector<std::string_view> columns = {"stale"};
    for (const auto& [line, expected] : cases) {
        SplitLineOffsets(line, ";", columns);
        EXPECT_EQ(columns, expected) << line;
    }
    SplitLineOffsets("a<>b<>c<>", "<>", columns);
    EXPECT_THAT(columns, ElementsAre("a", "b", "c"));
    SplitLineOffsets("a;b;", "", columns);
    EXPECT_THAT(columns, IsEmpty());
}

TEST_F(TextFile, ExportWritesTheMappedFieldsOfTheFilteredRecordsInOrderAndThenTheFlag) {
    Add({u"Чай;3;1.5", u"Соль;1;2", u"Мёд;2;3"});
    ASSERT_EQ(db->SetSortOrder(kGoods, 1), RESULT_OK);
    ASSERT_FALSE(IsErrorResult(Filter(1, NotEqual, u"1")));
    file.columnMap = u"1;;3;"_s;
    EXPECT_EQ(Export(), RESULT_OK);
    EXPECT_EQ(folder.Read(file.path),
              Hex("CC B8 E4") + ";;3.00;\r\n" + Hex("D7 E0 E9") + ";;1.50;\r\n");
    EXPECT_TRUE(folder.Exists(file.flagPath));
    EXPECT_EQ(folder.Read(file.flagPath), "");
    EXPECT_FALSE(progress.shown);

    file.columnMap = u"2;"_s;
    file.separator = "";
    EXPECT_EQ(Export(), RESULT_OK);
    EXPECT_EQ(Export(ExportMode::Append), RESULT_OK);
    EXPECT_EQ(folder.Read(file.path), "2\r\n3\r\n2\r\n3\r\n");
}

TEST_F(TextFile, ExportThenImportRestoresTheRecordsAndTakesTheFlag) {
    AddMany(2500);
    const QStringList rows = Rows();
    file.separator = "<>";
    ASSERT_EQ(Export(), RESULT_OK);
    EXPECT_TRUE(progress.shown);
    EXPECT_GT(progress.percents.size(), 2U);
    ASSERT_EQ(db->Clear(kGoods), RESULT_OK);

    EXPECT_EQ(ImportAsItIs(), RESULT_OK);
    EXPECT_EQ(Rows(), rows);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_FALSE(folder.Exists(file.flagPath));
    ExpectDatabaseReleased();
}

TEST_F(TextFile, ARefusedExportLeavesTheOldFileAndItsFlag) {
    folder.Write(file.path, "old");
    folder.Write(file.flagPath, "");
    for (const QString& map : {u"1;4;"_s, u"0;"_s, u"x;"_s}) {
        file.columnMap = map;
        EXPECT_EQ(Export(), RESULT_INVALID_COLUMN_MAP);
    }
    file.columnMap.clear();
    file.dictionaryId = 99;
    EXPECT_EQ(Export(), RESULT_NO_SUCH_DICTIONARY);
    file.dictionaryId = kGoods;

    ASSERT_EQ(platform::SetReadOnly(file.flagPath, true), ERROR_SUCCESS);
    const ExportOutcome outcome = ExportTextFile(*db, file, ExportMode::Overwrite, progress);
    EXPECT_EQ(outcome.result, RESULT_CANNOT_DELETE_FLAG_FILE);
    EXPECT_EQ(outcome.message, ResultText(ERROR_ACCESS_DENIED));

    LockFromAnotherThread();
    EXPECT_EQ(Export(), RESULT_DATABASE_LOCKED);
    EXPECT_EQ(folder.Read(file.path), "old");
    EXPECT_TRUE(folder.Exists(file.flagPath));
}

TEST_F(TextFile, AnExportThatFailsMakesNoFlag) {
    Add({u"a;1;1"});
    for (const ExportMode mode : {ExportMode::Overwrite, ExportMode::Append}) {
        for (const auto operation :
             {FileOperation::Write, FileOperation::Flush, FileOperation::Close}) {
            platform::SetFileFault({});
            folder.Write(file.path, "old");
            folder.Write(file.flagPath, "");
            FailFile(operation, "");
            EXPECT_EQ(Export(mode), ERROR_IO_DEVICE);
            platform::SetFileFault({});
            EXPECT_FALSE(folder.Exists(file.flagPath));
            EXPECT_TRUE(mode == ExportMode::Append || folder.Read(file.path) == "old");
        }
    }
    FailFile(FileOperation::Open, "ready.flg");
    EXPECT_EQ(Export(), RESULT_CANNOT_CREATE_FLAG_FILE);
    file.path = u"\\missing\\goods.txt"_s;
    EXPECT_EQ(Export(), RESULT_CANNOT_CREATE_EXPORT_FILE);
}

TEST_F(TextFile, AnExportOntoTheOpenDatabaseIsRefusedAndTheDatabaseStays) {
    Add({u"a;1;1"});
    const std::string stored = folder.Read(kFile);
    for (const ExportMode mode : {ExportMode::Overwrite, ExportMode::Append}) {
        for (const QString& path : {u"\\KSDB\\data.ksdb"_s, u"\\ksdb\\..\\KSDB/DATA.KSDB"_s}) {
            file.path = path;
            EXPECT_EQ(Export(mode), RESULT_CANNOT_CREATE_EXPORT_FILE) << path.toStdString();
            EXPECT_TRUE(folder.Read(kFile) == stored) << path.toStdString();
        }
    }
    EXPECT_THAT(Rows(), ElementsAre(u"a;1;1.00"_s));
}

TEST_F(TextFile, ImportReadsWholeLinesOfEitherEndAndKeepsTheCurrentRecord) {
    Add({u"a;1;1", u"b;2;2"});
    ASSERT_EQ(db->MoveFirst(kGoods), RESULT_OK);
    file.separator = "";
    EXPECT_EQ(Import("b;7;8\r\n\r\nno field\nc;3;3;extra;" + std::string(5000, ' ') + "d;4;\nc;5;"),
              RESULT_OK);
    EXPECT_THAT(Rows(), ElementsAre(u"a;1;1.00", u"b;7;2.00", u"c;5;3.00"));
    EXPECT_EQ(Current(), "a");
}

TEST_F(TextFile, ALineOverTheBoundIsDroppedAndTheLinesAroundItLoad) {
    const auto padded = [](std::string line, size_t length) {
        return line + std::string(length - line.size(), 'x');
    };
    constexpr size_t kBound = CLineReader::kMaxLineLength;
    EXPECT_EQ(Import("1;1;0.50;\r\n" + padded("2;2;0.50;", kBound + 1) + "\n" +
                     padded("3;3;0.50;", kBound) + "\r\n" + padded("4;4;0.50;", kBound + 1)),
              RESULT_OK);
    EXPECT_THAT(Rows(), ElementsAre(u"1;1;0.50", u"3;3;0.50"));
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(TextFile, AFileWithoutLineBreaksTakesNoMoreThanTheBound) {
    if (!HeapPeak::IsAvailable())
        GTEST_SKIP() << "the heap is only counted under the sanitizers";
    // 300 MB of zeros that the file system does not store.
    folder.Write(file.path, "1;1;0.50;\n");
    folder.Write(file.flagPath, "");
    const std::string host = platform::ToHostPath(file.path);
    std::filesystem::resize_file(host, 300'000'000);
    std::ofstream(host, std::ios::app) << "\n3;3;0.50;\n";

    const HeapPeak heap;
    EXPECT_EQ(ImportAsItIs(), RESULT_OK);
    EXPECT_LT(heap.BytesAboveStart(), 32 << 20);
    EXPECT_THAT(Rows(), ElementsAre(u"1;1;0.50", u"3;3;0.50"));
}

TEST_F(TextFile, NumbersStopAtTheLimitsOfTheirField) {
    EXPECT_EQ(Import("a;99999999999;1;\nb;-3000000000;1;\n"), RESULT_OK);
    EXPECT_THAT(Rows(), ElementsAre(u"a;2147483647;1.00", u"b;-2147483648;1.00"));
}

TEST_F(TextFile, ImportTakesTheRangeOfLinesAndEachFieldFromItsColumn) {
    EXPECT_EQ(Import("\n" + Lines(2, 5), {.firstLine = 3, .lineCount = 2}), RESULT_OK);
    EXPECT_THAT(Rows(), ElementsAre(u"3;3;0.50", u"4;4;0.50"));
    file.columnMap = u"3;;1;"_s;
    EXPECT_EQ(Import("9;8;4;\n"), RESULT_OK);
    EXPECT_THAT(Rows(), ElementsAre(u"3;3;0.50", u"4;4;9.00"));
}

TEST_F(TextFile, ImportChecksBeforeItWrites) {
    folder.Write(file.path, Lines(0, 1));
    EXPECT_EQ(ImportAsItIs(), RESULT_FLAG_FILE_NOT_FOUND);
    for (const QString& map : {u"1;2;3;4;"_s, u"0;"_s}) {
        file.columnMap = map;
        EXPECT_EQ(Import(Lines(0, 1)), RESULT_INVALID_COLUMN_MAP);
    }
    file.columnMap.clear();
    file.dictionaryId = 99;
    EXPECT_EQ(ImportAsItIs(), RESULT_NO_SUCH_DICTIONARY);
    file.dictionaryId = kGoods;
    LockFromAnotherThread();
    EXPECT_EQ(ImportAsItIs(), RESULT_DATABASE_LOCKED);
    db->ForceUnlockExclusive();
    file.path = u"\\missing.txt"_s;
    EXPECT_EQ(ImportAsItIs(), ERROR_FILE_NOT_FOUND);
    file.path.clear();
    EXPECT_EQ(ImportAsItIs(), RESULT_INVALID_FILE_NAME);
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_TRUE(folder.Exists(file.flagPath));
}

TEST_F(TextFile, RefusedLinesAreListedAndTheOthersLoaded) {
    ASSERT_EQ(
        Open({Table(kGoods, {Field(Text, 9, DICT_FIELD_KEY), Field(DictFieldType::AutoIncrement, 4),
                             Field(UnsignedInteger, 4)})}),
        RESULT_OK);
    EXPECT_EQ(Import("a;7;1;\nb;7;1;\nc;-1;1;\ne;;2;\nd;9;-5;\n"), RESULT_OK);
    EXPECT_THAT(errors, ElementsAre(u"00000001: Строка 2: данные не уникальны",
                                    u"00000002: Строка 3: отриц. значение автоинкр. поля",
                                    u"00000003: Строка 5: error (-1042): "_s +
                                        ResultText(RESULT_INVALID_VALUE)));
    // Nothing of the last, refused line is left for the script's next record.
    Add({u"-;-;3"});
    EXPECT_THAT(Rows(), ElementsAre(u"a;7;1", u"e;8;2", u";9;3"));

    std::string refused;
    for (int line = 0; line < 1100; ++line)
        refused += "x;;-1;\n";
    EXPECT_EQ(Import(refused), RESULT_OK);
    EXPECT_EQ(errors.size(), 1000);
}

TEST_F(TextFile, AnImportThatFailsKeepsWhatWasStoredAndTheFlag) {
    FailCommits([this] { return !progress.percents.empty(); });
    EXPECT_EQ(Import(Lines(0, 200), {.transactionSize = 59}), RESULT_FATAL_DATABASE_ERROR);
    SetStorageFault({});
    EXPECT_EQ(Rows().size(), 60);
    EXPECT_THAT(errors, ElementsAre(u"00000001: Строка 120: error (-50005): "_s +
                                    ResultText(RESULT_FATAL_DATABASE_ERROR)));
    EXPECT_TRUE(folder.Exists(file.flagPath));
    ExpectDatabaseReleased();

    FailFile(FileOperation::Read, "goods.txt", 1);
    EXPECT_EQ(Import(Lines(0, 5000), {.transactionSize = 10000}), ERROR_IO_DEVICE);
    EXPECT_GT(Rows().size(), 3000);
    EXPECT_TRUE(folder.Exists(file.flagPath));
}

} // namespace
} // namespace ks::test
