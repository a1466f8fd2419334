#include "base/code_pages.h"
#include "example/stock_count.h"
#include "shell/dialogs/calculator_dialog.h"
#include "tests/support/app/terminal.h"

namespace ks::test {
namespace {

using namespace example;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using StockCount = Terminal;

TEST_F(StockCount, IsScannedCorrectedExportedAndBegunAgain) {
    const QString milk = u"2000000000015"_s;
    const QString tea = u"2000000000039"_s;
    const QString sugar = u"2000000000053"_s;
    const auto goods = QString::fromStdString(ReadHostFile(SourcePath("example/goods.txt")));
    folder.Write(QString(kGoodsFile), WideToAnsi(goods));
    Start(MakeStockCount());
    EXPECT_EQ(Text(kGoodsTotal), "12");

    // A burst that begins at the menu loses nothing.
    Scan(QStringList{milk, tea, "404", sugar, milk}.join(u'\n'));
    EXPECT_EQ(Text(kCardQuantity), "2");
    Type("405");
    Press(Qt::Key_Return);
    EXPECT_THAT(Text(kAlert).toStdString(), HasSubstr("405"));
    Type(tea);
    Press(Qt::Key_Return);
    EXPECT_THAT(Rows(kCounted),
                ElementsAre(Row{milk, "Молоко 3,2%, 1 л", "2"}, Row{tea, "Чай чёрный, 100 г", "2"},
                            Row{sugar, "Сахар, 1 кг", "1"}));

    Click(kDeleteButton);
    Answer("Да");
    Click(kQuantityButton);
    Type("24");
    Click(CCalculatorDialog::kOkId);
    EXPECT_EQ(Text(kCardQuantity), "24");
    EXPECT_EQ(Focused(), kCodeEdit);

    Quit();
    Start(MakeStockCount());
    EXPECT_EQ(Text(kLineTotal) + u' ' + Text(kPieceTotal), "2 26");
    Click(kExportButton);
    Answer();
    EXPECT_EQ(AnsiToWide(folder.Read(QString(kCountFile))).remove(u'\r'),
              milk + ";Молоко 3,2%, 1 л;2;\n" + sugar + ";Сахар, 1 кг;24;\n");

    Click(kRestartButton);
    Answer("Да");
    EXPECT_THAT(Rows(kCounted), IsEmpty());
}

} // namespace
} // namespace ks::test
