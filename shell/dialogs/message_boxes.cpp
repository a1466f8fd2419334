#include "shell/dialogs/message_boxes.h"

#include "base/translate.h"
#include "base/version.h"
#include "platform/keys.h"
#include "shell/dialogs/message_dialog.h"
#include "shell/display_metrics.h"
#include "shell/runtime_view.h"

namespace ks {
namespace {

constexpr QStringView kOk = u"ОК";
constexpr QStringView kYesNo = u"Да;Нет";
constexpr uint32_t kIconMask = 0xF0;
constexpr int kOwnBoxFontSize = 12;

int RunBox(const QString& caption, const QString& text, QStringView buttons, MessageIcon icon) {
    CRuntimeView* view = GetRuntimeView();
    if (view)
        view->GetTimers().StopAll();
    const int choice = CMessageDialog({caption, text, Translate(buttons), icon}).DoModal();
    platform::Sleep(kClosingPause);
    platform::DrainInputMessages();
    if (view)
        view->GetTimers().RestartAll();
    return choice;
}

MessageIcon IconOfType(uint32_t type) {
    switch (type & kIconMask) {
    case MB_ICONINFORMATION: return MessageIcon::Information;
    case MB_ICONQUESTION: return MessageIcon::Question;
    case MB_ICONWARNING: return MessageIcon::Warning;
    default: return MessageIcon::Error;
    }
}

} // namespace

void ShowErrorBox(const QString& text) {
    RunBox(Translate(u"Ошибка"), text, kOk, MessageIcon::Error);
}

void ShowWarningBox(const QString& text) {
    RunBox(Translate(u"Внимание"), text, kOk, MessageIcon::Warning);
}

void ShowInfoBox(const QString& caption, const QString& text) {
    RunBox(caption, text, kOk, MessageIcon::Information);
}

int AskYesNo(const QString& caption, const QString& text) {
    return RunBox(caption, text, kYesNo, MessageIcon::Question) == 0 ? ANSWER_YES : ANSWER_NO;
}

int ShowMessageBox(const QString& text, uint32_t type) {
    return ShowMessageBoxCaptioned(text, kProductName.toString(), type);
}

int ShowMessageBoxCaptioned(const QString& text, const QString& caption, uint32_t type) {
    const bool isQuestion = (type & MB_YESNO) != 0;
    CMessageDialog::Setup setup{caption, text, Translate(isQuestion ? kYesNo : kOk),
                                IconOfType(type)};
    if (GetDisplayMetrics().useOwnMessageBoxes)
        setup.fontSize = kOwnBoxFontSize;
    CMessageDialog box(setup);
    const int choice = RunModalDialog(box);
    if (!isQuestion)
        return IDOK;
    return choice == 0 ? IDYES : IDNO;
}

} // namespace ks
