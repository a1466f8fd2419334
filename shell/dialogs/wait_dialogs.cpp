#include "shell/dialogs/wait_dialogs.h"

#include "base/text.h"
#include "base/translate.h"
#include "platform/keys.h"
#include "shell/dialogs/controls.h"
#include "shell/display_metrics.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

namespace ks {
namespace {

using enum ControlKind;

constexpr int kStartTextId = 1285;
constexpr QRect kStartWaitPlace{35, 65, 170, 90};
constexpr ControlSpec kStartWaitControls[] = {{kStartTextId, CenteredLabel, {5, 25, 160, 60}}};

constexpr QRect kWaitPlace{10, 80, 220, 111};
constexpr ControlSpec kWaitControls[] = {
    {CWaitDialog::kTextId,
     CenteredLabel,
     {5, 5, 210, 81},
     u"Подождите, идет выполнение операции..."},
    {CWaitDialog::kBarId, Progress, {5, 86, 210, 20}},
};

constexpr ControlSpec kStateControls[] = {
    {CStateDialog::kSecondTextId, Label, {10, 8, 200, 34}},
    {CStateDialog::kSecondBarId, Progress, {10, 44, 200, 20}},
    {CStateDialog::kFirstTextId, Label, {10, 72, 200, 34}},
    {CStateDialog::kFirstBarId, Progress, {10, 108, 200, 20}},
};

constexpr ControlSpec kErrorListControls[] = {
    {CErrorListDialog::kListId, List, {10, 30, 220, 242}},
    {CErrorListDialog::kExitId, Button, {10, 282, 220, 28}, u"Выход"},
};

constexpr ControlSpec kAbortControls[] = {
    {CAbortDialog::kTextId, CenteredLabel, {10, 26, 200, 60}},
    {CAbortDialog::kAbortId, Button, {57, 92, 106, 28}, u"Прервать"},
};

constexpr Milliseconds kPollPeriod = 1s;

void ShowText(CDialog& dialog, int id, const QString& text) {
    dialog.SetText(id, text);
    dialog.Control(id).repaint();
}

void RestartBar(CDialog& dialog, int id, int64_t total) {
    auto& bar = dialog.Control<CProgressStatic>(id);
    bar.Reset();
    bar.SetTotal(total);
}

} // namespace

CStartWaitDialog::CStartWaitDialog()
    : CDialog(nullptr, kStartWaitPlace.size(), Translate(u"Загрузка"), kStartWaitControls) {
    SetText(kStartTextId,
            Translate(u"Запуск конфигурации") + u'\n' + Translate(u"Пожалуйста подождите"));
    setGeometry(GetDisplayMetrics().Scale(kStartWaitPlace));
    ShowOnTop();
}

CWaitDialog::CWaitDialog() : CDialog(nullptr, kWaitPlace.size(), {}, kWaitControls) {
    setGeometry(GetDisplayMetrics().Scale(kWaitPlace));
    Control<CProgressStatic>(kBarId).SetTotal(100);
    SetProgress(0);
}

CWaitDialog::~CWaitDialog() {
    Hide();
}

void CWaitDialog::Show() {
    ShowOnTop();
}

void CWaitDialog::Hide() {
    hide();
    platform::DrainInputMessages();
}

void CWaitDialog::SetText(const QString& text) {
    ShowText(*this, kTextId, text);
}

void CWaitDialog::SetProgress(int percent) {
    auto& bar = Control<CProgressStatic>(kBarId);
    const int shown = bar.GetPercent();
    bar.SetPos(percent);
    if (bar.GetPercent() != shown)
        bar.repaint();
}

CStateDialog::CStateDialog() : CDialog(nullptr, {220, 140}, {}, kStateControls) {}

CStateDialog::~CStateDialog() {
    // The last state stays long enough to be read.
    if (isVisible())
        platform::Sleep(kClosingPause);
}

void CStateDialog::Show() {
    ShowOnTop();
}

void CStateDialog::SetFirstText(const QString& text) {
    ShowText(*this, kFirstTextId, text);
}

void CStateDialog::SetSecondText(const QString& text) {
    ShowText(*this, kSecondTextId, text);
}

void CStateDialog::SetFirstTotal(int64_t total) {
    RestartBar(*this, kFirstBarId, total);
}

void CStateDialog::SetSecondTotal(int64_t total) {
    RestartBar(*this, kSecondBarId, total);
}

void CStateDialog::SetFirstPos(int64_t position) {
    Control<CProgressStatic>(kFirstBarId).SetPosAndPaint(position);
}

void CStateDialog::SetSecondPos(int64_t position) {
    Control<CProgressStatic>(kSecondBarId).SetPosAndPaint(position);
}

CErrorListDialog::CErrorListDialog(const QStringList& lines)
    : CDialog(nullptr, kStandardScreen, Translate(u"Список ошибок"), kErrorListControls) {
    QStringList shown;
    for (const QString& line : lines.mid(0, kMaxLines))
        shown << TrimW(line, u" \t\r\n");
    SetItems(kListId, shown);

    auto& list = Control<QTreeWidget>(kListId);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.header()->setStretchLastSection(false);
    list.resizeColumnToContents(0);
}

int CErrorListDialog::DoModal() {
    const int result = CDialog::DoModal();
    platform::Sleep(kClosingPause);
    return result;
}

void CErrorListDialog::OnInitDialog() {
    FocusControl(kExitId);
}

void CErrorListDialog::OnCommand(int /*id*/) {
    EndDialog(IDOK);
}

bool CErrorListDialog::OnKeyDown(int virtualKey) {
    // Left and Right bring the ends of long lines into view.
    if (FocusedControl() == kListId && (virtualKey == VK_LEFT || virtualKey == VK_RIGHT)) {
        Control<QTreeWidget>(kListId).horizontalScrollBar()->triggerAction(
            virtualKey == VK_LEFT ? QScrollBar::SliderPageStepSub : QScrollBar::SliderPageStepAdd);
        return true;
    }
    return virtualKey == VK_RETURN;
}

CAbortDialog::CAbortDialog(const QString& caption, const QString& message)
    : CDialog(nullptr, {220, 130}, caption, kAbortControls) {
    SetStatusText(message);
}

Result CAbortDialog::Wait() {
    const platform::CDeadline deadline(m_timeout > 0ms ? m_timeout + 1ms : platform::kForever);
    platform::CTimer timer;
    timer.Start(kPollPeriod, [&] {
        if (m_isOver && m_isOver())
            EndDialog(RESULT_OK);
        else if (deadline.HasPassed())
            EndDialog(RESULT_WAIT_TIMEOUT);
    });
    const int result = DoModal();
    return result == IDCANCEL ? RESULT_WAIT_ABORTED : result;
}

void CAbortDialog::OnCommand(int /*id*/) {
    EndDialog(IDCANCEL);
}

bool CAbortDialog::OnKeyDown(int virtualKey) {
    if (virtualKey != VK_RETURN && virtualKey != VK_ESCAPE)
        return false;
    EndDialog(IDCANCEL);
    return true;
}

} // namespace ks
