// What the view tells the user when an action list fails, or may.

#include "base/translate.h"
#include "platform/literals.h"
#include "platform/power.h"
#include "script/model/command_table.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/runtime_view.h"

namespace ks {
namespace {

constexpr int64_t kMinFreeMemory = int64_t{200} * 1024;

} // namespace

QString CRuntimeView::FormatLastError() {
    const ErrorLocationInfo& location = m_scriptState.GetError().location;
    const CommandInfo* command = FindCommandInfo(location.commandId);
    QStringList parts{
        command ? Translate(command->name) : u'<' + Translate(u"неизвестное действие") + u'>',
        location.operand.GetKind() > OperandKind::None ? DescribeOperand(location.operand)
                                                       : QString(),
        FormatStateError(m_scriptState)};
    parts.removeAll(QString());
    return parts.join(u": ");
}

// A procedure's error is its caller's to handle.
bool CRuntimeView::HasErrorToShow() const {
    return !IsInUserProcedure() && m_scriptState.GetError().IsError();
}

bool CRuntimeView::ShowLastError() {
    if (!HasErrorToShow())
        return false;
    if (m_scriptState.GetError().code != RESULT_DATABASE_LOCKED) {
        ShowErrorBox(FormatLastError());
        return false;
    }
    const QString question =
        FormatLastError() + u". "_s + Translate(u"Разорвать соединение принудительно?");
    return AskYesNo(Translate(u"Ошибка"), question) == ANSWER_YES;
}

void CRuntimeView::ShowLastErrorWarning() {
    if (HasErrorToShow())
        ShowWarningBox(FormatLastError());
}

bool CRuntimeView::CheckFreeMemory() {
    const platform::MemoryStatus memory = platform::GetMemoryStatus();
    if (memory.total == 0 || memory.available >= kMinFreeMemory)
        return true;
    const QStringList lines{Translate(u"В терминале осталось менее 200 КБ RAM!"),
                            Translate(u"Последующая работа может привести к сбою."),
                            Translate(u"Пропустить действия?")};
    return AskYesNo(Translate(u"Недостаточно памяти"), lines.join(u"\r\n")) == ANSWER_NO;
}

} // namespace ks
