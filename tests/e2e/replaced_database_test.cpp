// The database file deleted or overwritten by another program while the count goes on.

#include "tests/data/db/file_faults.h"
#include "tests/e2e/counting_form.h"
#include "tests/support/app/program.h"
#include "tests/support/app/terminal.h"

#include <optional>

namespace ks::test {
namespace {

using namespace builder;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// Each scan adds a record under НачатьОбработкуОшибок, then makes a file in the root folder
/// named after the barcode and its КодОшибки, for a test that watches the executable.
class DatabaseUnderTheCount : public Terminal, public testing::WithParamInterface<FileFault> {
protected:
    DatabaseUnderTheCount() {
        AddCountingForm(config, SystemVar("СосканированноеЗначение"));
        AnswerAll();
    }

    /// The scan's КодОшибки after its write, as the configuration reports it.
    std::optional<int64_t> Count(const QString& code) {
        Scan(code);
        return TakeReport(folder, code.toStdString());
    }

    /// At the next start: every scan that was reported as stored is in the database it opens.
    void ExpectNextStartToFind(const QStringList& reported) {
        Start(config);
        if (GetParam().leaves == FileFault::Leaves::DamagedFile) {
            EXPECT_THAT(Boxes(),
                        Contains(u"Ошибка при инициализации БД. Ошибка в файле базы данных"_s));
            EXPECT_THAT(reported, IsEmpty());
            return;
        }
        QStringList counted;
        for (const Row& row : Rows(kCounted))
            counted << row[1];
        for (const QString& code : reported)
            EXPECT_TRUE(counted.contains(code)) << code.toStdString() << " was reported as stored";
        if (GetParam().leaves == FileFault::Leaves::EarlierCopy) {
            EXPECT_THAT(counted, ElementsAre(u"4600001"_s));
        } else {
            EXPECT_THAT(counted, IsEmpty());
        }
    }

    static constexpr QStringView kFile = u"\\KSDB\\data.ksdb";
    const std::filesystem::path file = folder.Host("files/KSDB/data.ksdb");
    const QStringList kLater = {u"4600003"_s, u"4600004"_s, u"4600005"_s};
    CConfigBuilder config;
};

TEST_P(DatabaseUnderTheCount, NoLaterScanIsReportedAsStoredAndThenLost) {
    Start(config);
    EXPECT_EQ(Count(u"4600001"_s), RESULT_OK);
    const std::string earlier = folder.Read(kFile);
    EXPECT_EQ(Count(u"4600002"_s), RESULT_OK);
    ASSERT_THAT(Boxes(), IsEmpty());

    GetParam().make(file, earlier);
    QStringList reported;
    for (const QString& code : kLater) {
        const std::optional<int64_t> error = Count(code);
        EXPECT_EQ(error, RESULT_FATAL_DATABASE_ERROR) << code.toStdString();
        if (error == RESULT_OK)
            reported << code;
    }
    EXPECT_THAT(Boxes(), SizeIs(3));
    EXPECT_THAT(Boxes(), Each(u"SaveRecord: Ошибка при выполнении SQL запроса: 10"_s));
    Quit();

    ExpectNextStartToFind(reported);
}

/// The shipped executable, for the first scan after the fault: its box waits for the user, who
/// is not there, and the program is ended as it stands.
TEST_P(DatabaseUnderTheCount, FirstLaterScanInTheExecutableIsNotReportedAsStored) {
    Install(config);
    QStringList reported;
    {
        Program program(folder, BinaryPath("KS"), {"/a"});
        ASSERT_TRUE(WaitUntil([&] { return folder.Exists(u"\\ready"); })) << program.Errors();
        ASSERT_EQ(Count(u"4600001"_s), RESULT_OK) << program.Errors();
        const std::string earlier = folder.Read(kFile);
        ASSERT_EQ(Count(u"4600002"_s), RESULT_OK) << program.Errors();

        GetParam().make(file, earlier);
        const std::optional<int64_t> error = Count(kLater[0]);
        ASSERT_TRUE(error) << program.Errors();
        EXPECT_EQ(*error, RESULT_FATAL_DATABASE_ERROR);
        if (*error == RESULT_OK)
            reported << kLater[0];
        program.terminate();
        EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
    }
    ExpectNextStartToFind(reported);
}

INSTANTIATE_TEST_SUITE_P(, DatabaseUnderTheCount, testing::ValuesIn(kFileFaults), NameOf);

} // namespace
} // namespace ks::test
