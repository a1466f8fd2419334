// Queues events and runs their action lists.

#include "shell/runtime_view.h"

#include "base/messages.h"
#include "base/system_library.h"
#include "base/translate.h"
#include "data/db/locked_database.h"
#include "forms/controls/edit_wnd.h"
#include "forms/model/component.h"
#include "forms/paint_pacer.h"
#include "platform/literals.h"
#include "platform/process.h"
#include "script/config/auto_update.h"
#include "script/handlers/command_call.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/user_log.h"

#include <QScopedValueRollback>

#include <utility>

namespace ks {
namespace {

constexpr size_t kMaxNestedLists = 200;

/// Logs the call. A command that splits or closes a block stands one level out of it.
void LogCommand(const CCommandCall& call, CUserLog& log) {
    using enum BlockKind;
    CBlockStack& blocks = call.Context().blocks;
    const CommandId id = call.Command().GetId();
    if ((id == COMMAND_ELSE && blocks.IsTopOneOf({Case, IfTaken, IfNotTaken})) ||
        (id == COMMAND_END_IF && blocks.IsTopOneOf({Case, IfTaken, IfNotTaken, Switch})) ||
        (id == COMMAND_END_CASE && blocks.IsTopOneOf({Case})))
        log.Unindent();
    call.LogCall();
    if (id == COMMAND_ELSE && blocks.Top())
        log.Indent();
}

} // namespace

void CRuntimeView::FireEvent(const CEventHandler* handler, const EventOptions& options) {
    if (!handler || !handler->HasCommands())
        return;
    QueueEvent({.handler = handler,
                .text = options.text,
                .form = m_configuration.GetCurrentForm(),
                .component = m_configuration.GetFocusedComponent(),
                .source = options.source,
                .fromEnter = options.fromEnter},
               options.urgent);
}

void CRuntimeView::QueueEvent(CEventRecord record, bool urgent) {
    // The lists of a stopped configuration are about to be freed, and must not wait in a queue.
    if (!m_running || !record.handler)
        return;
    m_frames.QueueEvent(record, urgent);
    if (!IsLogEnabled())
        return;
    if (record.fromEnter && record.component && record.component->IsPassword())
        record.text = u"***"_s;
    GetUserLog().LogEventQueued(record);
}

void CRuntimeView::ProcessEvents(bool stopAtScan) {
    if (m_frames.GetTop().busy && (!stopAtScan || m_frames.GetTop().events.IsOrdinaryQueueEmpty()))
        return;

    const auto hold = m_configuration.GetReleaseQueue().Hold();
    while (!m_frames.GetTop().events.IsEmpty()) {
        CFormFrame& frame = m_frames.GetTop();
        if (stopAtScan && !frame.events.Front().handler->IsQueuedNormally())
            break;
        CEventRecord record = frame.events.PopFront();
        frame.busy = true;
        RunEvent(record);
        m_frames.GetTop().busy = false;
    }
    SaveDatabaseIfDue();
    UpdateConfigurationIfDue();
}

void CRuntimeView::SaveDatabaseIfDue() {
    CLockedDatabase* database = GetDatabase();
    if (!m_running || !database || !database->IsAutoSaveDue())
        return;
    if (IsLogEnabled()) {
        GetUserLog().LogLine(Format(u"%s (%d/%d)", Translate(u"Авосохр. БД"),
                                    database->GetChangeCount(), database->GetAutoSaveThreshold()));
    }
    if (const Result result = database->AutoSave(); IsErrorResult(result)) {
        ShowErrorBox(Format(u"%s: [%d] %s", Translate(u"Ошибка автосохранения БД"), result,
                            ResultText(result)));
    }
}

void CRuntimeView::UpdateConfigurationIfDue() {
    if (!m_running || !m_autoUpdate->Check(/*timed=*/true, /*interactive=*/true))
        return;
    if (IsLogEnabled())
        GetUserLog().LogLine(Translate(u"Сработало автообновление конфигурации"));
    ShowMainMenuScreen();
    platform::PostMessage(Handle(), WM_KS_SCREEN_COMMAND, SCREEN_CMD_RUN);
}

void CRuntimeView::RunEvent(CEventRecord& record) {
    if (record.handler->GetEventId() == EventKind::Scan) {
        CComponent* component = record.handler->GetOwnerComponent();
        if (!component)
            GetScriptState().SetScannedValue(record.text);
        else if (auto* edit = component->GetControl<CEditWnd>(); edit && component->IsEditable())
            edit->SetText(record.text);
    }
    // An event has no caller to hand its error to, even in a form that a procedure has opened.
    const QScopedValueRollback outsideProcedures(m_procedureDepth, 0);
    RunActionList(record);
    // The operator sees the whole outcome of an event before the next one starts.
    paints::Flush();
}

bool CRuntimeView::CanNestActionList() const {
    return m_runningEvents.size() < kMaxNestedLists;
}

bool CRuntimeView::RunActionList(CEventRecord& record) {
    if (!m_running || !record.handler)
        return false;
    const auto hold = m_configuration.GetReleaseQueue().Hold();
    if (!CanNestActionList()) {
        // Events that raise each other, such as two forms that each open the other.
        GetScriptState().GetError().Set(RESULT_INVALID_CONTROL_STRUCTURE, {});
        ReportListFailure();
        return false;
    }
    if (!CheckFreeMemory())
        return false;

    CUserLog* log = IsLogEnabled() ? &GetUserLog() : nullptr;
    const int indent = log ? log->GetIndent() : 0;
    const bool logsEvent =
        log && record.sequence > 0 && record.handler->GetEventId() != EventKind::InternalCall;
    if (logsEvent) {
        log->LogEventStart(record);
        log->Indent();
    }

    CExecContext context{*record.handler};
    m_runningEvents.push_back(&record);
    const bool succeeded = RunCommands(context);
    m_runningEvents.pop_back();
    if (!m_running)
        return false;

    if (!succeeded)
        ReportListFailure();
    if (log)
        log->SetIndent(indent);
    if (logsEvent)
        log->LogEventDone(record);
    if (!context.handled)
        AfterEventDefaults(record);
    return succeeded;
}

bool CRuntimeView::RunCommands(CExecContext& context) {
    bool tolerant = false;
    for (; const CCommand* command = context.handler.GetCommand(context.programCounter);
         ++context.programCounter) {
        // The program's end waits for the event loop, which a list keeps from running.
        if (platform::CTerminationHandler::IsPending())
            Interrupt();
        // Changes reach the screen within a frame, and before anything that waits.
        if (CommandMayWait(command->GetId()))
            paints::FlushIfPending();
        else
            paints::FlushIfDue();
        const bool succeeded = m_running && ExecuteCommand(*command, context);
        // A stop that ended the command's wait ends the list too, with no report of the failure.
        if (platform::CTerminationHandler::IsPending())
            Interrupt();
        if (!m_running)
            return false;
        SaveScriptState();
        m_lastCommand = {command->GetId(), succeeded};

        if (command->EndsActionList())
            return succeeded;
        if (!succeeded) {
            if (IsLogEnabled())
                GetUserLog().LogLastError();
            if (!std::exchange(tolerant, false))
                return false;
        }
        tolerant |= std::exchange(context.errorToleranceArmed, false);
    }
    return true;
}

bool CRuntimeView::ExecuteCommand(const CCommand& command, CExecContext& context) {
    if (command.HasFlag(COMMAND_FLAG_CLEAR_ERROR)) {
        ClearLastError();
        GetScriptState().GetError().location.commandId = command.GetId();
    }
    CCommandCall call(*this, command, context);
    if (IsLogEnabled() && command.HasFlag(COMMAND_FLAG_LOG))
        LogCommand(call, GetUserLog());
    return (this->*FindCommandHandler(command.GetId()))(call);
}

void CRuntimeView::ReportListFailure() {
    if (GetScriptState().GetError().code == RESULT_OK)
        return;
    if (ShowLastError())
        DisconnectExchange();
    RestoreFocus();
}

void CRuntimeView::AfterEventDefaults(const CEventRecord& record) {
    const EventKind kind = record.handler->GetEventId();
    if (kind == EventKind::Scan && record.handler->GetOwnerForm()) {
        PutValueToComponent(record.component, record.form, record.text, /*urgent=*/true,
                            record.fromEnter);
    } else if (kind == EventKind::KeyPress) {
        GetSystemLibrary().SendPendingKey();
    }
}

} // namespace ks
