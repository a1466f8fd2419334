// The configuration's own file commands, aimed at the database that the count writes in.

#include "tests/e2e/counting_form.h"
#include "tests/support/app/terminal.h"

#include <optional>

namespace ks::test {
namespace {

using namespace builder;
using testing::IsEmpty;

struct FileCommand {
    const char* name;
    /// The command, given the scanned path.
    Action (*action)(const Operand& scanned);
    std::vector<const char*> paths;
};

const FileCommand kFileCommands[] = {
    {"Delete",
     [](const Operand& path) {
         return Action{"ФайлУдалить", path};
     },
     {"\\KSDB\\data.ksdb", "\\ksdb/DATA.KSDB", "..\\KSDB\\*", "\\KSDB\\data.ksdb-journal"}},
    {"CopyOnto",
     [](const Operand& path) {
         return Action{"ФайлКопировать", "\\KS\\Config", path, "Да"};
     },
     {"\\KSDB\\data.ksdb", "x\\..\\..\\KSDB\\data.ksdb"}},
    {"RenameOnto",
     [](const Operand& path) {
         return Action{"ФайлПереименовать", "\\KS\\other", path, "Да"};
     },
     {"\\KSDB\\data.ksdb", "\\KS\\..\\KSDB\\Data.ksdb"}},
    {"RenameAway",
     [](const Operand& path) {
         return Action{"ФайлПереименовать", path, "\\KS\\moved", "Да"};
     },
     {"\\KSDB\\data.ksdb", "\\KSDB\\data.ksdb-journal"}},
};

/// Each scan stores a record under НачатьОбработкуОшибок, then runs the command on the scanned
/// path and reports its КодОшибки in a file named "done=" and the code.
class HeldDatabase : public Terminal, public testing::WithParamInterface<FileCommand> {
protected:
    HeldDatabase() {
        AddCountingForm(config, "done",
                        {{"ФайлКопировать", "\\KS\\Config", "\\KS\\other", "Да"},
                         GetParam().action(SystemVar("СосканированноеЗначение"))});
        AnswerAll();
    }

    /// The command's КодОшибки.
    std::optional<int64_t> Run(const QString& path) {
        Scan(path);
        return TakeReport(folder, "done");
    }

    CConfigBuilder config;
};

TEST_P(HeldDatabase, IsNeitherDeletedReplacedNorMovedAndKeepsEveryRecord) {
    Start(config);
    QStringList stored;
    for (const char* path : GetParam().paths) {
        EXPECT_EQ(Run(QString::fromUtf8(path)), ERROR_SHARING_VIOLATION) << path;
        stored << QString::fromUtf8(path);
    }
    EXPECT_THAT(Boxes(), IsEmpty());
    EXPECT_FALSE(folder.Exists(u"\\KS\\moved"));
    Quit();

    Start(config);
    QStringList counted;
    for (const Row& row : Rows(kCounted))
        counted << row[1];
    EXPECT_EQ(counted, stored);
}

INSTANTIATE_TEST_SUITE_P(, HeldDatabase, testing::ValuesIn(kFileCommands),
                         [](const auto& command) { return std::string(command.param.name); });

} // namespace
} // namespace ks::test
