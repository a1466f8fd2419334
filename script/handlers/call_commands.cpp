// The commands that run another action list, now or by a timer, or steer the running one.

#include "shell/runtime_view.h"

#include "base/numbers.h"
#include "base/translate.h"
#include "script/handlers/command_call.h"
#include "script/model/procedure.h"
#include "shell/user_log.h"

#include <QScopedValueRollback>

#include <tuple>
#include <variant>

namespace ks {
namespace {

/// What Выполнить tells its caller about the command that ended the list.
Result NoticeAfter(CommandId lastCommand) {
    switch (lastCommand) {
    case COMMAND_FORM_OPEN:
    case COMMAND_GO_TO_MAIN_MENU:
    case COMMAND_FORM_PREVIOUS:
    case COMMAND_FORM_CLOSE: return RESULT_NEW_FORM_OPENED;
    case COMMAND_ABORT: return RESULT_BREAK_EXECUTED;
    default: return RESULT_OK;
    }
}

void RunIndented(CRuntimeView& view, const CCommandCall& call, CEventRecord& record) {
    CUserLog* log = call.Log();
    if (log)
        log->Indent();
    view.RunActionList(record);
    if (log)
        log->Unindent();
}

bool ReadProcedureArguments(CRuntimeView& view, const CCommandCall& call,
                            const CUserProcedure& procedure, CValueList& values) {
    const auto arguments = call.Command().GetCallArguments();
    for (size_t i = 0; i < procedure.GetParameterCount(); ++i) {
        if (i >= arguments.size())
            return call.Fail(RESULT_INVALID_VALUE);
        QString text;
        if (!view.GetOperandValue(arguments[i], text)) {
            call.Error().message = Format(u"%s '%s' %s '%s'", Translate(u"параметр"),
                                          Translate(procedure.GetParameterName(i)),
                                          Translate(u"функции"), procedure.GetName());
            return false;
        }
        values.emplace_back(text);
    }
    return true;
}

/// A write that fails, such as one to a constant, is ignored and leaves no error.
void WriteBackChangedArguments(CRuntimeView& view, const CCommandCall& call,
                               const CUserProcedure& procedure, const CValueList& before,
                               const CValueList& after) {
    const QScopedValueRollback keepError(call.Error());
    for (size_t i = 0; i < procedure.GetParameterCount(); ++i) {
        const QString& value = std::get<QString>(after[i]);
        if (procedure.IsByReference(i) && value != std::get<QString>(before[i]))
            std::ignore = view.SetOperandValue(call.Command().GetCallArguments()[i], value);
    }
}

} // namespace

bool CRuntimeView::CmdExecute(CCommandCall& call) {
    const COperand& macro = call.Operand(0);
    CEventRecord record{
        .handler = m_configuration.FindActionList(macro.GetKind(), macro.GetId(), macro.GetIndex()),
        .form = m_configuration.GetCurrentForm(),
        .component = m_configuration.GetFocusedComponent(),
    };
    if (!record.handler)
        return call.Fail(RESULT_INVALID_PARAMETER, macro);
    if (!CanNestActionList())
        return call.Fail(RESULT_INVALID_CONTROL_STRUCTURE);

    m_lastCommand = {};
    RunIndented(*this, call, record);
    if (const Result notice = NoticeAfter(m_lastCommand.id);
        m_lastCommand.succeeded && notice != RESULT_OK)
        call.Report(notice);
    // A failure of that list has been shown, and does not stop this one.
    return true;
}

bool CRuntimeView::CmdCallProcedure(CCommandCall& call) {
    const CUserProcedure* procedure = m_configuration.GetProcedure(call.Command().GetProcedureId());
    if (!procedure)
        return call.Fail(RESULT_INVALID_VALUE);
    if (!procedure->GetBody().HasCommands())
        return true;
    if (!CanNestActionList())
        return call.Fail(RESULT_INVALID_CONTROL_STRUCTURE);

    CValueList arguments;
    if (!ReadProcedureArguments(*this, call, *procedure, arguments))
        return false;
    CEventRecord record{.handler = &procedure->GetBody(),
                        .form = m_configuration.GetCurrentForm(),
                        .source = EventSource::Procedure,
                        .parameters = arguments};
    {
        const QScopedValueRollback inProcedure(m_procedureDepth, m_procedureDepth + 1);
        RunIndented(*this, call, record);
    }
    if (m_running)
        WriteBackChangedArguments(*this, call, *procedure, arguments, record.parameters);
    return !call.Error().IsError();
}

bool CRuntimeView::CmdAbort(CCommandCall& call) {
    call.Context().programCounter = call.Context().handler.GetCommandCount();
    return true;
}

bool CRuntimeView::CmdBeginErrorHandling(CCommandCall& call) {
    call.Context().errorToleranceArmed = true;
    return true;
}

bool CRuntimeView::CmdTimerStart(CCommandCall& call) {
    enum { kId, kInterval, kMacro };
    int interval = 0;
    if (!call.Read(kInterval, interval))
        return false;
    const uint32_t id = GetTimers().Add(static_cast<uint32_t>(interval), call.Operand(kMacro));
    if (call.Write(kId, id))
        return true;
    GetTimers().Kill(id);
    return false;
}

bool CRuntimeView::CmdTimerStop(CCommandCall& call) {
    QString id;
    if (!call.Read(0, id))
        return false;
    if (id.isEmpty())
        GetTimers().KillAll();
    else
        GetTimers().Kill(static_cast<uint32_t>(ParseInt64(id)));
    return true;
}

} // namespace ks
