#include "base/translate.h"
#include "platform/files.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/look.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/dialogs/wait_dialogs.h"
#include "shell/display_metrics.h"
#include "shell/runtime_view.h"
#include "shell/screens/main_menu_dialog.h"
#include "tests/support/app/terminal.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

namespace ks::test {
namespace {

using testing::ElementsAre;
using enum ControlKind;

constexpr int kFirstButton = CMessageDialog::kFirstButtonId;

class Dialogs : public Terminal {
protected:
    void SetUp() override { Launch(); }

    /// `result` is set when the call returns.
    void Open(const std::function<int()>& call) {
        result.reset();
        Run([this, call] { result = call(); });
    }
    void OpenMessage(const CMessageDialog::Setup& setup) {
        Open([setup] { return CMessageDialog(setup).DoModal(); });
    }

    std::optional<int> result;
};

TEST_F(Dialogs, QuestionsKeepTheirTwoConventionsAndIgnoreEscape) {
    const auto ask = [] { return AskYesNo("Удаление шаблона", "Удалить шаблон?"); };
    const auto askByFlags = [] { return ShowMessageBox("Продолжить?", 0x24); };
    Open(ask);
    Screenshot("question");
    Press(Qt::Key_Escape);
    EXPECT_EQ(result, std::nullopt);
    Press(Qt::Key_Return);
    EXPECT_EQ(result, 0);
    Open(ask);
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    EXPECT_EQ(result, 1);

    Open(askByFlags);
    EXPECT_THAT(*OpenBox(), testing::FieldsAre("Kestrion", "Продолжить?", ElementsAre("Да", "Нет"),
                                               MessageIcon::Question));
    Answer("Да");
    EXPECT_EQ(result, 6);
    Open(askByFlags);
    Answer("Нет");
    EXPECT_EQ(result, 7);

    Open([] { return ShowMessageBox("Не выбрано ни одно устройство"); });
    Screenshot("warning");
    EXPECT_EQ(Control(kFirstButton).size(), QSize(54, 20));
    Answer("ОК");
    EXPECT_EQ(result, 1);
}

TEST_F(Dialogs, ATranslatedButtonListKeepsItsWholeLength) {
    const QString yes = u"Подтверждаю без оговорок"_s;
    const QString no = u"Отказываюсь решительно"_s;
    folder.Write(u"\\KS\\trans\\ks.po",
                 "msgid \"Да;Нет\"\r\nmsgstr \"" + (yes + u';' + no).toStdString() + "\"\r\n");
    LoadTranslation();
    Open([] { return ShowMessageBox("Продолжить?", 0x24); });
    const std::optional<Box> box = OpenBox();
    ASSERT_TRUE(box);
    Screenshot("long_buttons");
    EXPECT_THAT(box->buttons, ElementsAre(yes, no));
    Answer(yes);
    EXPECT_EQ(result, 6);
    ASSERT_EQ(platform::RemoveFile(u"\\KS\\trans\\ks.po"), ERROR_SUCCESS);
    LoadTranslation();
}

TEST_F(Dialogs, BoxTimesOutOnlyWhenAskedOrWhenItHasNoButtons) {
    OpenMessage({.text = "Готово", .icon = MessageIcon::Information});
    Screenshot("information");
    Advance(14'999ms);
    EXPECT_EQ(result, std::nullopt);
    Advance(1ms);
    EXPECT_EQ(result, -1);

    OpenMessage({.buttons = "ОК", .timeoutSeconds = 2});
    Advance(2s);
    EXPECT_EQ(result, -1);

    OpenMessage({.buttons = "ОК"});
    Advance(1h);
    Answer();
    EXPECT_EQ(result, 0);
}

TEST_F(Dialogs, BoxFitsTheScreenWhateverItHolds) {
    OpenMessage({.caption = "Выбор",
                 .text = "Что сделать?",
                 .buttons = "Раз;;Три;Четвёртая;Пятая;Шестая;Да;"});
    Screenshot("two_rows");
    EXPECT_THAT(OpenBox()->buttons, ElementsAre("Раз", "", "Три", "Четвёртая", "Пятая"));
    EXPECT_EQ(Control(kFirstButton + 3).pos(), Control(kFirstButton).pos() + QPoint(0, 30));
    Answer("Пятая");
    EXPECT_EQ(result, 4);

    for (const int repeats : {8, 500}) {
        const QString text = "<b>Файл</b>\r\n" + QString("\\Папка").repeated(repeats);
        Open([text] { return ShowErrorBox(text), 0; });
        Screenshot("error_" + std::to_string(repeats));
        EXPECT_TRUE(View().rect().contains(Dialog()->geometry()));
        EXPECT_EQ(Answer(), text);
    }
}

/// The top left of the strokes in the caption's colour; their edges are blended with the band.
std::optional<QPoint> CaptionStart(const QImage& image, const QRect& area) {
    std::optional<QPoint> start;
    const QColor ink = platform::ToQColor(look::kCaptionText);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != ink)
                continue;
            start = start ? QPoint(std::min(start->x(), x), std::min(start->y(), y)) : QPoint(x, y);
        }
    }
    return start;
}

/// Where the caption starts when Qt draws it at the top of a band of that size.
std::optional<QPoint> StartAtTheTop(const QString& caption, const QFont& font, QSize band,
                                    Qt::Alignment alignment) {
    QImage image(band, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(platform::ToQColor(look::kCaptionText));
    painter.drawText(image.rect(), alignment | Qt::AlignTop, caption);
    painter.end();
    return CaptionStart(image, image.rect());
}

TEST_F(Dialogs, CaptionsStartAtTheTopOfTheirBands) {
    const int bandHeight = GetDisplayMetrics().rowHeight;
    const QString menu = Dialog()->GetCaption();
    EXPECT_EQ(CaptionStart(Screenshot("main_menu"), {0, 0, 240, bandHeight}),
              StartAtTheTop(menu, look::Font(GetDisplayMetrics().secondFontSize, true),
                            {240, bandHeight}, Qt::AlignHCenter));

    Open([] { return ShowErrorBox("Нет связи"), 0; });
    const QRect box = Dialog()->geometry();
    const QRect text = QRect(box.topLeft(), QSize(box.width(), bandHeight)).adjusted(2, 0, -2, 0);
    const std::optional<QPoint> start = StartAtTheTop("Ошибка", Dialog()->font(), text.size(), {});
    ASSERT_TRUE(start);
    EXPECT_EQ(CaptionStart(Screenshot("error_box"), text), text.topLeft() + *start);
    Answer();
}

TEST_F(Dialogs, InnerBoxLeavesTheOuterOneModalAndFocused) {
    Open([] { return AskYesNo("Внешний", "Да?"); });
    Press(Qt::Key_Tab);
    Run([] { ShowErrorBox("Внутренний"); });
    EXPECT_EQ(Answer(), "Внутренний");
    EXPECT_TRUE(ModalDialogActive());

    // Even when something behind the box has taken the focus.
    View().GetScreen<CMainMenuDialog>().FocusControl(CMainMenuDialog::kExitId);
    Press(Qt::Key_Return);
    EXPECT_EQ(result, ANSWER_NO);
    EXPECT_FALSE(ModalDialogActive());
    EXPECT_EQ(Focused(), CMainMenuDialog::kExitId);
}

TEST_F(Dialogs, ErrorBoxSilencesTheScriptsTimersAndAPlainBoxDoesNot) {
    using namespace builder;
    CConfigBuilder config;
    CFormBuilder& form = config.Form(1);
    form.Button(1, "").On("ПриНажатии", {{"Вычислить", Var(1), "+", Var(1), 1}});
    form.On("ПриОткрытии", {{"ТаймерЗапустить", Var(2), 10'000, Macro(1, "ПриНажатии")}});
    Start(config);
    const auto ticksAfterAPeriod = [&] {
        Advance(10s);
        return Variable(1).toDouble();
    };

    Run([] { ShowErrorBox("Стоп"); });
    EXPECT_EQ(ticksAfterAPeriod(), 0);
    Answer();
    EXPECT_EQ(ticksAfterAPeriod(), 1);
    Run([] { ShowMessageBox("Стоп"); });
    EXPECT_EQ(ticksAfterAPeriod(), 2);
    Answer();
}

TEST_F(Dialogs, AbortDialogEndsByPollTimeOutOrUser) {
    bool isOver = false;
    const auto wait = [&] {
        CAbortDialog dialog("Ожидание", "Определение GPS данных...");
        dialog.SetTimeout(5000ms);
        dialog.SetPollFunction([&] { return isOver; });
        return dialog.Wait();
    };
    Open(wait);
    Screenshot("abort");
    for (int tick = 1; tick <= 5; ++tick)
        Advance(1s);
    EXPECT_EQ(result, std::nullopt);
    Advance(1s);
    EXPECT_EQ(result, RESULT_WAIT_TIMEOUT);

    const std::function<void()> ways[] = {[&] { Click(CAbortDialog::kAbortId); },
                                          [&] { Press(Qt::Key_Return); },
                                          [&] { Press(Qt::Key_Escape); }};
    for (const auto& abort : ways) {
        Open(wait);
        abort();
        EXPECT_EQ(result, RESULT_WAIT_ABORTED);
    }

    Open(wait);
    isOver = true;
    Advance(1s);
    EXPECT_EQ(result, RESULT_OK);
}

TEST_F(Dialogs, ErrorListShowsTheFirst200LinesAndClosesByItsButton) {
    QStringList lines(250, "  Строка 1: данные не уникальны\r\n");
    lines[3] = "Строка 4: error (-1004): Недостаточно свободного места на носителе";
    Open([&] {
        CErrorListDialog dialog(lines);
        return RunModalDialog(dialog);
    });
    Screenshot("error_list");
    const QStringList shown = Items(CErrorListDialog::kListId);
    EXPECT_EQ(shown.size(), 200);
    EXPECT_EQ(shown.first(), "Строка 1: данные не уникальны");
    Press(Qt::Key_Return);
    Press(Qt::Key_Escape);
    EXPECT_EQ(result, std::nullopt);

    Press(Qt::Key_Tab);
    Press(Qt::Key_Right);
    EXPECT_GT(
        Dialog()->Control<QTreeWidget>(CErrorListDialog::kListId).horizontalScrollBar()->value(),
        0);
    Click(CErrorListDialog::kExitId);
    EXPECT_EQ(result, IDOK);
}

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Take() { return std::exchange(m_paints, 0); }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        m_paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

    int m_paints = 0;
};

TEST_F(Dialogs, BarPaintsAtOnceButRarely) {
    CStateDialog dialog;
    dialog.Show();
    dialog.SetSecondText("Загрузка файла обмена");
    dialog.SetFirstText("Товары");
    dialog.SetFirstTotal(1000);
    auto& bar = dialog.Control<CProgressStatic>(CStateDialog::kFirstBarId);
    PaintCounter paints(bar);

    const struct {
        Milliseconds after;
        int position;
        int paints;
    } steps[] = {{0ms, 0, 1},  {1s, 9, 0},    {0ms, 10, 1},  {749ms, 20, 0},
                 {1ms, 29, 0}, {0ms, 530, 1}, {0ms, 1000, 1}};
    for (const auto& step : steps) {
        clock.Advance(step.after);
        dialog.SetFirstPos(step.position);
        EXPECT_EQ(paints.Take(), step.paints) << step.position;
        EXPECT_EQ(bar.GetPercent(), step.position / 10);
    }
    dialog.SetFirstPos(530);
    Screenshot("state");
    dialog.SetFirstTotal(0);
    dialog.SetFirstPos(5);
    EXPECT_EQ(bar.GetPercent(), -1);
}

TEST_F(Dialogs, WaitWindowPaintsWithoutRunningMessages) {
    bool ran = false;
    platform::PostTask(View().Handle(), [&] { ran = true; });
    CWaitDialog dialog;
    PaintCounter paints(dialog.Control(CWaitDialog::kBarId));
    dialog.Show();
    EXPECT_GT(paints.Take(), 0);
    for (const int percent : {1, 1, 2, 40})
        dialog.SetProgress(percent);
    EXPECT_EQ(paints.Take(), 3);
    EXPECT_FALSE(ran);
    Screenshot("wait");
    Settle();
}

TEST_F(Dialogs, ControlsThatShareAnIdShowEachItsOwnText) {
    static constexpr ControlSpec kControls[] = {
        {-1, Group, {10, 30, 220, 100}, u"Параметры отправки"},
        {-1, Label, {18, 50, 204, 18}, u"Имя", u":"},
        {-1, Label, {18, 90, 204, 18}, u"Адрес", u":"},
    };
    const CDialog dialog(nullptr, kStandardScreen, {}, kControls);
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), "Параметры отправки");
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_THAT(labels, ElementsAre("Имя:", "Адрес:"));
}

/// Every kind of control that a screen can declare.
class CSampleDialog : public CDialog {
public:
    enum Id { kName = 10, kPort, kMode, kCheck, kFirst, kSecond, kList, kDisabled };
    static constexpr ControlSpec kControls[] = {
        {20, Label, {10, 30, 70, 24}, u"Имя", u":"},
        {kName, Edit, {84, 30, 146, 24}},
        {21, ReadOnlyEdit, {10, 58, 70, 24}, u"Порт"},
        {kPort, NumberEdit, {84, 58, 146, 24}},
        {kMode, ComboBox, {10, 86, 220, 24}},
        {kCheck, CheckBox, {10, 114, 220, 22}, u"Зациклить справочники"},
        {22, Group, {10, 138, 220, 52}, u"Окончание печати"},
        {kFirst, RadioButton, {16, 162, 100, 22}, u"Статус"},
        {kSecond, RadioButton, {120, 162, 104, 22}, u"Ждать после"},
        {kList, List, {10, 196, 220, 80}},
        {kDisabled, Button, {10, 282, 106, 28}, u"Удалить"},
        {IDOK, DefaultButton, {124, 282, 106, 28}, u"ОК"},
    };

    CSampleDialog() : CDialog(nullptr, kStandardScreen, u"Образец"_s, kControls) {
        SetItems(kMode, {"Часто", "Никогда"});
        SetSelection(kMode, 0);
        SetChecked(kFirst, true);
        SetColumns(kList, {{u"Код", 40}, {u"Обозначение", 0}});
        SetRows(kList, {{"2", "Вес"}, {"1", "Цена"}});
        EnableControl(kDisabled, false);
    }

    std::vector<int> commands;

private:
    void OnCommand(int id) override { commands.push_back(id); }
};

TEST_F(Dialogs, EveryKindOfControlIsWorkedByArrowsAndEnter) {
    using enum CSampleDialog::Id;
    CSampleDialog dialog;
    Open([&] { return dialog.DoModal(); });
    Type("Имя");
    Press(Qt::Key_Left);
    Press(Qt::Key_Down);
    Type("8a0");
    Press(Qt::Key_Return);
    for (const Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return, Qt::Key_Down, Qt::Key_Down,
          Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})
        Press(key);
    Screenshot("controls");
    Press(Qt::Key_Down);

    EXPECT_EQ(Focused(), IDOK);
    EXPECT_EQ(Text(kName), "Имя");
    EXPECT_EQ(Text(kPort), "80");
    EXPECT_EQ(Text(kMode), "Никогда");
    EXPECT_TRUE(dialog.IsChecked(kCheck) && dialog.IsChecked(kSecond) && !dialog.IsChecked(kFirst));
    EXPECT_EQ(dialog.GetSelection(kList), 1);
    EXPECT_THAT(dialog.commands, ElementsAre(IDOK, kMode, kCheck, kSecond));

    // An open drop-down list keeps the arrows and Enter to itself.
    Click(kMode);
    Press(Qt::Key_Up);
    Press(Qt::Key_Return);
    EXPECT_EQ(Text(kMode), "Часто");
    EXPECT_EQ(dialog.commands.back(), kMode);
    dialog.EndDialog(IDOK);
    Settle();
}

} // namespace
} // namespace ks::test
