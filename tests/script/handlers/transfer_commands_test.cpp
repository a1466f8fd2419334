// The import and export commands, run by the whole program.

#include "base/format.h"
#include "platform/files.h"
#include "shell/dialogs/wait_dialogs.h"
#include "tests/support/app/terminal.h"
#include "tests/support/servers.h"

#include <QApplication>

namespace ks::test {
namespace {

using namespace builder;
using namespace testing;

enum { kGoods = 1, kBarcodes };
enum { kResult = 1, kServerError, kName };
constexpr int kTable = 50;

/// The action after the one under test, which a failure keeps from running.
const Action kKeepCode{"ПамятьУстановить", kResult, SystemVar("КодОшибки")};

class TransferCommands : public Terminal {
protected:
    /// Starts a form with a table of goods and one button for each list, numbered from 1.
    void StartWithButtons(const std::vector<Actions>& lists) {
        CConfigBuilder config;
        config.Dictionary(kGoods, "Товары").Text("Код", 13).Key().Unsigned("Количество");
        config.Dictionary(kBarcodes, "Штрихкоды").Text("Штрихкод", 13).Key().Text("Код", 13);
        CFormBuilder& form = config.Form(1);
        for (int id = 1; const Actions& actions : lists)
            form.Button(id++, "Пуск").On("ПриНажатии", actions);
        form.Table(kTable, kGoods, {{"Код", 0}, {"Количество", 1}});
        Start(config);
    }

    /// Reads the open error list and closes it.
    QStringList CloseErrorList() {
        Screenshot("import_errors");
        const QStringList lines = Items(CErrorListDialog::kListId);
        Click(CErrorListDialog::kExitId);
        return lines;
    }

    QStringList StateWindowTexts() const {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* state = dynamic_cast<CStateDialog*>(widget); state && state->isVisible()) {
                Screenshot("cash_register_progress");
                return {state->GetText(CStateDialog::kFirstTextId),
                        state->GetText(CStateDialog::kSecondTextId)};
            }
        }
        return {};
    }

    QImage TableImage() const { return Control(kTable).grab().toImage(); }

    bool ClickChangesTable(int button) {
        const QImage before = TableImage();
        Click(button);
        return TableImage() != before;
    }
};

TEST_F(TransferCommands, TextFilesComeFromAShareAndGoOutUnderAComputedName) {
    WriteHostFile(folder.Host("shares/pc/in/goods.txt"), "a|1|\nb|2|\nc|-3|\nd|4|\ne|5|\n");
    StartWithButtons({
        {{"СправочникЗагрузить", kGoods, "\\\\pc\\in\\goods.txt", "|", "\\go", None(), 2, 3},
         kKeepCode},
        {{"ПамятьУстановить", kName, "out"},
         {"СправочникВыгрузить", kGoods, "\\%vid03.txt", ";", "\\done", "2;1;", "Да"},
         {"СправочникВыгрузить", kGoods, "\\out.txt", ";", None(), "1;", "Нет"}},
        {{"СправочникВыгрузить", kGoods, "\\out.txt", ";", None(), "9;"}},
    });
    Click(1);
    EXPECT_EQ(Variable(kResult), u"-7");

    folder.Write(u"\\go", "");
    Click(1);
    EXPECT_THAT(CloseErrorList(), ElementsAre(u"00000001: Строка 3: error (-1042): "_s +
                                              ResultText(RESULT_INVALID_VALUE)));
    EXPECT_EQ(Variable(kResult), u"0");
    EXPECT_FALSE(folder.Exists(u"\\go"));

    Click(2);
    EXPECT_EQ(folder.Read(u"\\out.txt"), "2;b;\r\n4;d;\r\nb;\r\nd;\r\n");
    EXPECT_TRUE(folder.Exists(u"\\done"));
    Click(3);
    EXPECT_TRUE(Answer().contains(ResultText(RESULT_INVALID_COLUMN_MAP)));
}

TEST_F(TransferCommands, AFlagThatCannotBeDeletedOnlyWarns) {
    folder.Write(u"\\goods.txt", "a;1;\n");
    folder.Write(u"\\go", "");
    ASSERT_EQ(platform::SetReadOnly(u"\\go", true), ERROR_SUCCESS);
    StartWithButtons({{{"СправочникЗагрузить", kGoods, "\\goods.txt", ";", "\\go"}, kKeepCode}});
    const QImage empty = TableImage();
    Click(1);
    EXPECT_TRUE(Answer().contains(ResultText(RESULT_CANNOT_DELETE_FLAG_FILE)));
    EXPECT_NE(TableImage(), empty);
    EXPECT_EQ(Variable(kResult), u"-607");
}

TEST_F(TransferCommands, FtpShowsWhatItLoadedAndKeepsThePasswordOutOfTheLog) {
    FtpServer server;
    WriteHostFile(server.File("in.txt"), "a;1;\r\n");
    settings.common.logUserFunctions = 1;
    StartWithButtons({{
        {"ПамятьУстановить", kName, server.Url(u"out.txt").toStdString()},
        {"СправочникЗагрузить", kGoods, server.Url(u"in.txt").toStdString(), ";"},
        {"СправочникВыгрузить", kGoods, Var(kName), "|"},
    }});
    EXPECT_TRUE(ClickChangesTable(1));
    EXPECT_EQ(ReadHostFile(server.File("out.txt")), "a|1|\r\n");
    EXPECT_THAT(UserLog().toStdString(),
                AllOf(HasSubstr("ftp://user:***@"), Not(HasSubstr(kServerPassword.toStdString()))));
}

TEST_F(TransferCommands, HttpLeavesItsOutcomeToTheScript) {
    HttpServer server;
    server.Queue("KSResult=OK&KSRecCount=1");
    server.Queue("KSResult=OK&KSRecCount=1&KSData=7;a;%0A");
    server.Queue("KSResult=ERRNo access");
    const std::string url = server.Url().toStdString();
    const std::string nobody = FormatA("http://127.0.0.1:%d/", ClosedPort());
    StartWithButtons({
        {{"СправочникЗагрузитьHTTP", kGoods, "2;1", url, None(), None(), Var(kResult)}},
        {{"СправочникВыгрузитьHTTP", kGoods, None(), url, 60000, "shop=5", Var(kResult),
          Var(kServerError)}},
        {{"СправочникЗагрузитьHTTP", kGoods, None(), nobody, None(), None(), Var(kResult),
          Var(kServerError)}},
    });
    EXPECT_TRUE(ClickChangesTable(1));
    EXPECT_THAT(Rows(kGoods), ElementsAre(Row{u"a"_s, u"7"_s}));
    EXPECT_EQ(Variable(kResult), u"0");

    Click(2);
    EXPECT_EQ(Variable(kResult), u"-3015");
    EXPECT_EQ(Variable(kServerError), u"No access");
    EXPECT_THAT(server.Requests().back().body,
                ContainsRegex("&KSDeviceID=[^&]+&KSTblId=1&KSRecCount=1&KSFileds=0;1;&shop=5$"));
    Click(3);
    EXPECT_EQ(Variable(kResult), u"12029");
    EXPECT_EQ(Variable(kServerError), u"");
}

TEST_F(TransferCommands, CashRegisterFilesFollowTheStoredChoices) {
    const auto load = [](int deleteFlag, int loadMark, int firstOnly) {
        return Actions{{"СправочникЗагрузитьФорматНЕВКО", "\\pos.txt", "\\go", kGoods,
                        "Code;Quantity", kBarcodes, "Barcode;WareID", deleteFlag, loadMark,
                        firstOnly},
                       kKeepCode};
    };
    folder.Write(u"\\pos.txt", "##@@&&\r\n#\r\n1;11,12;Tea;;;2;;;;;;;;;;;1;0\r\nshort\r\n");
    folder.Write(u"\\go", "");
    StartWithButtons({load(0, 1, 0), load(1, 0, 1), {{"СправочникЗагрузитьФорматНЕВКО"}}});
    const auto run = [this](int button) {
        Click(button);
        EXPECT_THAT(CloseErrorList(),
                    ElementsAre(u"[\\pos.txt]: СТРОКА 4: Некорректное количество полей"));
    };

    run(1);
    EXPECT_THAT(Rows(kBarcodes), SizeIs(1));
    EXPECT_TRUE(folder.Exists(u"\\go"));
    EXPECT_EQ(Variable(kResult), u"0");
    QStringList shownWhileMarking;
    platform::SetFileFault([&](platform::FileOperation operation, const std::string& path) {
        if (operation == platform::FileOperation::Write && path.ends_with("pos.txt"))
            shownWhileMarking = StateWindowTexts();
        return ERROR_SUCCESS;
    });
    run(2);
    platform::SetFileFault({});
    EXPECT_THAT(shownWhileMarking, ElementsAre(u"pos.txt [1 из 1]", u"pos.txt..."));
    EXPECT_THAT(StateWindowTexts(), IsEmpty());
    EXPECT_THAT(Rows(kBarcodes), SizeIs(2));
    EXPECT_THAT(Rows(kGoods), ElementsAre(Row{u"1"_s, u"4"_s}));
    EXPECT_FALSE(folder.Exists(u"\\go"));

    folder.Write(u"\\go", "");
    Click(2);
    EXPECT_TRUE(Answer().contains(u"Нет данных для загрузки"));
    Click(3);
    EXPECT_TRUE(Answer().contains(ResultText(RESULT_NO_DICTIONARIES_TO_LOAD)));
}

} // namespace
} // namespace ks::test
