#include "data/transfer/import_errors.h"
#include "data/transfer/text_file.h"
#include "tests/data/db/failing_storage.h"
#include "tests/data/transfer/transfer_fixture.h"

namespace ks::test {
namespace {

using FailingImport = FailingStorage;

TEST_P(FailingImport, KeepsTheEarlierRecordsAndReportsWhatItCouldNotStore) {
    NeedApplication();
    constexpr int kLines = 120;
    const DelimitedFile file{kGoods, u"\\goods.txt"_s, u"\\ready.flg"_s, ";"};
    std::string lines;
    for (int number = 0; number < kLines; ++number)
        lines += "c" + std::to_string(number) + ';' + std::to_string(number + 10) + ";1.5;\r\n";
    FailEachOperation(
        [&] {
            folder.Write(file.path, lines);
            folder.Write(file.flagPath, "");
            CImportErrorLog errors;
            RecordedProgress progress;
            return ImportTextFile(*db, file, {.transactionSize = 49}, errors, progress);
        },
        [&](Result result) {
            EXPECT_THAT(result,
                        testing::AnyOf(RESULT_OK, RESULT_NO_FREE_SPACE, RESULT_CANNOT_OPEN_DATABASE,
                                       RESULT_FATAL_DATABASE_ERROR));
            ASSERT_EQ(Open(), RESULT_OK);
            const QStringList rows = Rows();
            EXPECT_EQ(rows.mid(0, 2), kEarlier);
            EXPECT_LE(rows.size() - 2, kLines);
            if (result == RESULT_OK) {
                EXPECT_EQ(rows.size() - 2, kLines);
            }
        });
}

INSTANTIATE_TEST_SUITE_P(, FailingImport, testing::Bool(),
                         [](const auto& run) { return run.param ? "ForGood" : "Once"; });

} // namespace
} // namespace ks::test
