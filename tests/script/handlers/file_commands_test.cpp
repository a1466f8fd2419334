#include "tests/script/handlers/script_fixture.h"

#include "base/paths.h"
#include "platform/files.h"

#include <QScopeGuard>

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;

class Files : public Script {
protected:
    Files() {
        folder.Write(u"\\In\\a.txt", "first");
        folder.Write(u"\\In\\b.txt", "locked");
        folder.Write(u"\\In\\c.dat", "third");
        folder.Write(u"\\In\\d.txt\\inner.txt", "inner");
        EXPECT_EQ(platform::SetReadOnly(u"\\In\\b.txt", true), ERROR_SUCCESS);
    }
};

TEST_F(Files, AreFoundOneByOne) {
    const Action next{"ФайлНайтиДалее", Var(1), Var(2)};
    const Action entry = Trace(config.Compute("concat", Var(1), Var(2)));
    const auto exists = [&](const char* path, const char* answer) {
        return Case{{{"ФайлСуществует", path, Var(1)}, Trace(Var(1))}, answer};
    };
    ExpectTraces({
        {{{"ФайлНайти", "\\in\\*.TXT", Var(1), Var(2)}, entry, next, entry}, "a.txt1 b.txt1"},
        {{next, entry, next, entry}, "d.txt0 0"},
        {{{"ФайлНайти", "\\In\\*.*", Var(1)}, entry}, "a.txt0"},
        {{{"ФайлНайти", "\\In\\*.zip", Var(1), Var(2)}, entry, next, entry}, "0 0"},
        exists("\\In\\B.txt", "1"),
        exists("\\In\\d.txt", "0"),
        exists("\\In\\e.txt", "0"),
        {{{"ФайлСуществует", "\\\\server\\missing\\a.txt", Var(1)}}, "#53"},
    });
}

TEST_F(Files, DeletingByMaskTakesReadOnlyFilesAndLeavesFolders) {
    folder.Write(u"\\c.dat", "namesake");
    ExpectTraces({
        {{{"ФайлУдалить", "\\In\\*.txt"}}, ""},
        {{{"ФайлУдалить", "\\In\\*.txt"}}, ""},
        {{{"ФайлСуществует", "\\In\\c.dat", Var(1)}, Trace(Var(1)), {"ФайлУдалить", "/In/?.dat"}},
         "1"},
    });
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"), ElementsAre());
    EXPECT_EQ(folder.Read(u"\\In\\d.txt\\inner.txt"), "inner");
    EXPECT_EQ(folder.Read(u"\\c.dat"), "namesake");
}

TEST_F(Files, ACopyNeverDamagesItsSourceOrAProtectedFile) {
    const auto copy = [](const char* from, const char* to, const char* replace, const char* trace) {
        return Case{{{"ФайлКопировать", from, to, replace}}, trace};
    };
    ExpectTraces({
        copy("\\In\\none", "\\Out\\a.txt", "Да", "#-611"),
        copy("\\In\\a.txt", "\\Out\\a.txt", "Да", "#-612"),
        copy("\\In\\a.txt", "\\In\\a.txt", "Да", "#-613"),
        copy("\\In\\a.txt", "\\IN\\A.TXT", "Да", "#-613"),
        copy("\\In\\a.txt", "\\In\\b.txt", "Да", "#5"),
        copy("\\In\\c.dat", "\\In\\a.txt", "Нет", "#80"),
        copy("\\In\\c.dat", "\\new.dat", "Нет", ""),
        copy("\\In\\a.txt", "\\In\\c.dat", "Да", ""),
    });
    EXPECT_EQ(folder.Read(u"\\In\\a.txt"), "first");
    EXPECT_EQ(folder.Read(u"\\In\\b.txt"), "locked");
    EXPECT_EQ(folder.Read(u"\\In\\c.dat"), "first");
    EXPECT_EQ(folder.Read(u"\\new.dat"), "third");
}

TEST_F(Files, RenamingReplacesOnlyWhenAskedAndNeverItself) {
    const auto move = [](const char* from, const char* to, const char* replace, const char* trace) {
        return Case{{{"ФайлПереименовать", from, to, replace}}, trace};
    };
    ExpectTraces({
        move("\\In\\none", "\\In\\a.txt", "Да", "#-611"),
        move("\\In\\a.txt", "\\Out\\a.txt", "Да", "#-612"),
        move("\\In\\a.txt", "\\In\\a.txt", "Да", ""),
        move("\\In\\a.txt", "\\In\\A.TXT", "Да", ""),
        move("\\In\\a.txt", "\\In\\c.dat", "Нет", "#183"),
        move("\\In\\c.dat", "\\In\\b.txt", "Да", ""),
    });
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"), ElementsAre("A.TXT", "b.txt"));
    EXPECT_EQ(folder.Read(u"\\In\\a.txt"), "first");
    EXPECT_EQ(folder.Read(u"\\In\\b.txt"), "third");
}

TEST_F(Files, AFailedMoveOrDeletionLeavesTheFileAsItWas) {
    const auto restore = qScopeGuard([] { platform::SetFileFault({}); });
    const auto refuseChanges = [] {
        platform::SetFileFault([](platform::FileOperation operation, const std::string&) {
            using enum platform::FileOperation;
            return operation == Rename || operation == Remove ? ERROR_SHARING_VIOLATION
                                                              : ERROR_SUCCESS;
        });
    };
    ExpectTraces({{{{"ФайлПереименовать", "\\In\\a.txt", "\\In\\b.txt", "Да"}}, "#32"},
                  {{{"ФайлУдалить", "\\In\\b.*"}}, "#32"}},
                 refuseChanges);
    EXPECT_EQ(folder.Read(u"\\In\\a.txt"), "first");
    EXPECT_EQ(folder.Read(u"\\In\\b.txt"), "locked");
    EXPECT_TRUE(platform::GetFileInfo(u"\\In\\b.txt").value().isReadOnly);
}

} // namespace
} // namespace ks::test
