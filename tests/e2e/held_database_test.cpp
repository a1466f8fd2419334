// The configuration's own file commands, aimed at the database that the count writes in.

#include "tests/support/app/terminal.h"

#include <optional>

namespace ks::test {
namespace {

using namespace builder;
using testing::IsEmpty;

enum { kCounted = 1 };
enum { kCode = 1, kValue };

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
        config.Dictionary(kCounted, "Подсчёт").AutoIncrement("Номер").Key().Text("Код", 40);
        CFormBuilder& form = config.Form(1, "Подсчёт").Focus(kCode);
        form.Edit(kValue).Hidden().Bind(kCounted, 1);
        const Operand scanned = SystemVar("СосканированноеЗначение");
        form.Edit(kCode)
            .On("ПриВходе", {{"ФайлКопировать", "\\KS\\Config", "\\ready", "Да"}})
            .On("ПриСканировании",
                {{"НачатьОбработкуОшибок"},
                 {"СтрокаКопировать", Component(kValue), scanned},
                 {"ЗаписьДобавить", kCounted},
                 {"ФайлКопировать", "\\KS\\Config", "\\KS\\other", "Да"},
                 GetParam().action(scanned),
                 {"ФайлКопировать", "\\KS\\Config",
                  config.Compute("concat", "\\done=", SystemVar("КодОшибки")), "Да"}});
        AnswerAll();
    }

    /// The command's КодОшибки.
    std::optional<int64_t> Run(const QString& path) {
        Scan(path);
        std::optional<int64_t> error;
        EXPECT_TRUE(WaitUntil([&] {
            for (const auto& entry : std::filesystem::directory_iterator(folder.Host("files"))) {
                if (const std::string name = entry.path().filename().string();
                    name.starts_with("done=")) {
                    error = std::stoll(name.substr(5));
                    std::filesystem::remove(entry.path());
                }
            }
            return error.has_value();
        })) << "no report for "
            << path.toStdString();
        return error;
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
