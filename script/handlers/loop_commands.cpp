// Цикл, КонецЦикла and ПрерватьЦикл.

#include "shell/runtime_view.h"

#include "base/numbers.h"
#include "base/translate.h"
#include "data/db/locked_database.h"
#include "script/handlers/command_call.h"
#include "script/handlers/component_values.h"
#include "script/model/block_matcher.h"
#include "shell/user_log.h"

#include <optional>

namespace ks {
namespace {

enum class LoopType { Dictionary = 0, Counted = 1, DoWhile = 2, While = 3 };

// The arguments of Цикл.
enum { kType, kDictionary, kA, kB, kIteration };

/// A running loop: its Цикл and its frame, which is the innermost block.
class CLoop {
public:
    CLoop(CRuntimeView& view, const CCommandCall& anyCall)
        : m_view(view), m_frame(*anyCall.Context().blocks.Top()),
          m_call(anyCall.CommandAt(m_frame.startPosition)) {}

    /// Goes to the start of the body, or past the loop's end.
    bool Step() {
        // Errors point at the Цикл, whose arguments they concern.
        m_call.Error().location.commandId = COMMAND_LOOP;
        switch (m_call.Choice<LoopType>(kType)) {
        case LoopType::Dictionary: return StepDictionary();
        case LoopType::Counted: return StepCounted();
        case LoopType::DoWhile: return StepDoWhile();
        default: return StepWhile();
        }
    }

    /// Shows the script the number of the round that begins.
    bool BeginRound(int64_t number) {
        if (!m_call.WriteOptional(kIteration, number))
            return false;
        LogIteration(number);
        return Repeat();
    }

    /// Goes past the loop's end, or to the end of the list when it has none.
    std::optional<int> Break() {
        CExecContext& context = m_call.Context();
        const std::optional<int> end = FindLoopEnd(context.handler, m_frame.startPosition);
        context.programCounter = end.value_or(context.handler.GetCommandCount());
        if (CUserLog* log = m_call.Log())
            log->SetIndent(m_frame.logIndent);
        context.blocks.Pop();
        return end;
    }

private:
    bool StepDictionary() {
        const bool done = m_frame.counter >= m_frame.limit;
        if (!done && !m_call.WriteOptional(kIteration, m_frame.counter + 1))
            return false;
        // Asked for only now: a write to a field reloads tables, whose lists may stop everything.
        CLockedDatabase* database = m_call.Database();
        if (!database)
            return false;
        const int id = m_call.Int(kDictionary);
        const COperand dictionary(OperandKind::Dictionary, id);
        if (done) {
            const Result result = MoveToPosition(*database, id, m_frame.savedRecord);
            m_view.ReloadDictionaryLists(id);
            return m_call.Check(result, dictionary) && Leave();
        }

        int position = -1;
        if (!m_call.Check(database->MoveBy(id, 1, position), dictionary))
            return false;
        ++m_frame.counter;
        if (CUserLog* log = m_call.Log())
            log->LogLine(Translate(u"Запись №") + Int64ToText(m_frame.counter));
        return Repeat();
    }

    bool StepCounted() {
        if (m_frame.step > 0 ? m_frame.counter > m_frame.limit : m_frame.counter < m_frame.limit)
            return Leave();
        if (!BeginRound(m_frame.counter))
            return false;
        m_frame.counter += m_frame.step;
        return true;
    }

    bool StepDoWhile() {
        int a = 0;
        if (!ReadCondition(a))
            return false;
        return a < 1 ? Leave() : BeginRound(++m_frame.counter);
    }

    bool StepWhile() {
        int a = 0;
        if (!ReadCondition(a))
            return false;
        if (a < 1)
            return Leave();
        LogIteration(m_frame.counter++);
        return Repeat();
    }

    bool ReadCondition(int& a) const {
        if (!m_call.Read(kA, a))
            return false;
        m_call.LogNumber(u"Текущее А", a);
        return true;
    }

    void LogIteration(int64_t number) const {
        if (CUserLog* log = m_call.Log())
            log->LogIteration(number);
    }

    bool Repeat() {
        m_call.Context().programCounter = m_frame.startPosition;
        return true;
    }

    bool Leave() {
        if (const std::optional<int> end = Break())
            m_call.CommandAt(*end).LogCall();
        else
            m_call.LogLine(u"<конец цикла не найден>");
        return true;
    }

    CRuntimeView& m_view;
    CBlockFrame& m_frame;
    const CCommandCall m_call;
};

/// Takes the record count once, and leaves the cursor before the first record.
bool PrepareDictionaryLoop(const CCommandCall& call, CBlockFrame& frame) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    const int id = call.Int(kDictionary);
    const COperand dictionary(OperandKind::Dictionary, id);

    const Result current = database->MoveBy(id, 0, frame.savedRecord);
    if (current != RESULT_NO_CURRENT_RECORD && !call.Check(current, dictionary))
        return false;
    const int count = database->GetRecordCount(id);
    if (count < 0)
        return call.Fail(count == -1 ? RESULT_NO_SUCH_DICTIONARY : count, dictionary);
    frame.limit = count;
    return call.Check(database->ResetCursor(id), dictionary);
}

bool PrepareLoop(const CCommandCall& call, CBlockFrame& frame) {
    int a = 0;
    int b = 0;
    switch (call.Choice<LoopType>(kType)) {
    case LoopType::Dictionary: return PrepareDictionaryLoop(call, frame);
    case LoopType::Counted:
        if (!call.Read(kA, a) || !call.Read(kB, b))
            return false;
        frame.counter = a;
        frame.limit = b;
        frame.step = b < a ? -1 : 1;
        return true;
    case LoopType::DoWhile:
    case LoopType::While: return call.Read(kA, a);
    }
    // A type that no design tool gives fails the command with no code, so nothing is shown.
    return false;
}

} // namespace

bool CRuntimeView::CmdLoop(CCommandCall& call) {
    CBlockFrame frame{BlockKind::Loop, call.Context().programCounter};
    if (!PrepareLoop(call, frame))
        return false;
    if (CUserLog* log = call.Log()) {
        frame.logIndent = log->GetIndent();
        log->Indent();
    }
    call.Context().blocks.Push(frame);

    CLoop loop(*this, call);
    return call.Choice<LoopType>(kType) == LoopType::DoWhile ? loop.BeginRound(0) : loop.Step();
}

bool CRuntimeView::CmdEndLoop(CCommandCall& call) {
    return !call.Context().blocks.IsTopOneOf({BlockKind::Loop}) || CLoop(*this, call).Step();
}

bool CRuntimeView::CmdBreakLoop(CCommandCall& call) {
    if (call.Context().blocks.UnwindTo({BlockKind::Loop}) && CLoop(*this, call).Break()) {
        if (CUserLog* log = call.Log())
            log->LogText(Translate(u"КонецЦикла[прерван]"));
    }
    return true;
}

} // namespace ks
