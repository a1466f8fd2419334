// The database file deleted or overwritten by another program while the count goes on.

#include "tests/data/db/file_faults.h"
#include "tests/support/app/terminal.h"

namespace ks::test {
namespace {

using namespace builder;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

enum { kCounted = 1 };
enum { kCode = 1, kValue };

class DatabaseUnderTheCount : public Terminal, public testing::WithParamInterface<FileFault> {
protected:
    DatabaseUnderTheCount() {
        config.Dictionary(kCounted, "Подсчёт").AutoIncrement("Номер").Key().Text("Код", 40);
        CFormBuilder& form = config.Form(1, "Подсчёт").Focus(kCode);
        form.Edit(kValue).Hidden().Bind(kCounted, 1);
        form.Edit(kCode).On("ПриСканировании", {{"НачатьОбработкуОшибок"},
                                                {"СтрокаКопировать", Component(kValue),
                                                 SystemVar("СосканированноеЗначение")},
                                                {"ЗаписьДобавить", kCounted}});
        AnswerAll();
    }

    /// The scan's КодОшибки.
    int64_t Count(const QString& code) {
        Scan(code);
        return LastError();
    }

    QStringList Counted() {
        QStringList codes;
        for (const Row& row : Rows(kCounted))
            codes << row[1];
        return codes;
    }

    static constexpr QStringView kFile = u"\\KSDB\\data.ksdb";
    CConfigBuilder config;
};

TEST_P(DatabaseUnderTheCount, NoLaterScanIsReportedAsStoredAndThenLost) {
    Start(config);
    EXPECT_EQ(Count(u"4600001"_s), RESULT_OK);
    const std::string earlier = folder.Read(kFile);
    EXPECT_EQ(Count(u"4600002"_s), RESULT_OK);
    ASSERT_THAT(Boxes(), IsEmpty());

    GetParam().make(folder.Host("files/KSDB/data.ksdb"), earlier);
    QStringList reported;
    for (const QString& code : {u"4600003"_s, u"4600004"_s, u"4600005"_s}) {
        const int64_t error = Count(code);
        EXPECT_EQ(error, RESULT_FATAL_DATABASE_ERROR) << code.toStdString();
        if (error == RESULT_OK)
            reported << code;
    }
    EXPECT_THAT(Boxes(), SizeIs(3));
    EXPECT_THAT(Boxes(), Each(u"SaveRecord: Ошибка при выполнении SQL запроса: 10"_s));
    Quit();

    Start(config);
    if (GetParam().leaves == FileFault::Leaves::DamagedFile) {
        EXPECT_EQ(Boxes().back(), u"Ошибка при инициализации БД. Ошибка в файле базы данных"_s);
        EXPECT_THAT(reported, IsEmpty());
        return;
    }
    const QStringList counted = Counted();
    for (const QString& code : reported)
        EXPECT_TRUE(counted.contains(code)) << code.toStdString() << " was reported as stored";
    if (GetParam().leaves == FileFault::Leaves::EarlierCopy) {
        EXPECT_THAT(counted, ElementsAre(u"4600001"_s));
    } else {
        EXPECT_THAT(counted, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(, DatabaseUnderTheCount, testing::ValuesIn(kFileFaults), NameOf);

} // namespace
} // namespace ks::test
