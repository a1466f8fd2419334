// The commands that filter, sort, measure and empty whole dictionaries.

#include "shell/runtime_view.h"

#include "base/code_pages.h"
#include "comm/exchange/exchange_session.h"
#include "data/db/locked_database.h"
#include "script/handlers/command_call.h"
#include "shell/user_log.h"

#include <optional>

namespace ks {
namespace {

// A dictionary or one of its fields, then the value or the result.
enum { kTarget, kValue, kResult = kValue, kFilterKind };

/// Stops at the first failure, which becomes the last error.
template <typename Operation>
bool ForEachDictionary(const CCommandCall& call, const CDictDatabase& database, int dictionary,
                       Operation operation) {
    const auto apply = [&](int id) {
        return call.Check(operation(id), {OperandKind::Dictionary, id});
    };
    if (dictionary != kEveryDictionary)
        return apply(dictionary);
    for (int position = 0; position < database.GetDictionaryCount(); ++position) {
        if (!apply(database.GetDictionaryIdAt(position)))
            return false;
    }
    return true;
}

/// Empty for any other command.
std::optional<int> GetFilterCommandDictionary(const CCommand& command) {
    switch (command.GetId()) {
    case COMMAND_FILTER_SET: return command.OperandAt(kTarget).GetId();
    case COMMAND_FILTER_REMOVE: return command.IntAt(kTarget);
    default: return std::nullopt;
    }
}

/// In a run of filter commands on one dictionary, only the last selects the records anew.
bool IsFollowedByFilterCommand(const CCommandCall& call, int dictionary) {
    const CExecContext& context = call.Context();
    const CCommand* next = context.handler.GetCommand(context.programCounter + 1);
    if (!next || dictionary == kEveryDictionary)
        return false;
    const std::optional<int> nextDictionary = GetFilterCommandDictionary(*next);
    return nextDictionary == dictionary ||
           (nextDictionary == kEveryDictionary && next->GetId() == COMMAND_FILTER_REMOVE);
}

COperand FieldOf(const CCommandCall& call) {
    const COperand& field = call.Operand(kTarget);
    return {OperandKind::DictionaryField, field.GetId(), field.GetIndex()};
}

} // namespace

bool CRuntimeView::CmdFilterSet(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    const COperand field = FieldOf(call);
    const int dictionary = field.GetId();
    const auto abandon = [&] {
        // The commands before this one may have left their conditions for it to apply.
        (void)database->ApplyFilter(dictionary);
        RefreshBoundComponents(dictionary);
        return false;
    };
    QString value;
    if (!call.Read(kValue, value))
        return abandon();

    const bool applyNow = !IsFollowedByFilterCommand(call, dictionary);
    bool changed = false;
    const Result result =
        value.isEmpty()
            ? database->RemoveFieldFilter(dictionary, field.GetIndex(), applyNow, changed)
            : database->SetFilter(dictionary, field.GetIndex(), WideToAnsi(value),
                                  call.Choice<DictConditionKind>(kFilterKind), applyNow, changed);
    if (CUserLog* log = call.Log())
        log->LogDictionary(dictionary);

    if (result == RESULT_INVALID_VALUE) {
        call.Error().Set(RESULT_NEGATIVE_FILTER_ON_UNSIGNED, field);
    } else if (result != RESULT_OK && result != RESULT_NO_CURRENT_RECORD) {
        call.Report(result);
        return abandon();
    }
    if (changed && result != RESULT_OK)
        FillComponentsFromRecord(dictionary);
    if (changed)
        ReloadDictionaryLists(dictionary);
    return true;
}

bool CRuntimeView::CmdFilterRemove(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    const int dictionary = call.Int(kTarget);
    const bool applyNow = !IsFollowedByFilterCommand(call, dictionary);
    bool anyChanged = false;
    const bool removed = ForEachDictionary(call, *database, dictionary, [&](int id) {
        bool changed = false;
        const Result result = database->RemoveFilters(id, applyNow, changed);
        anyChanged |= changed;
        return result;
    });
    if (anyChanged || !removed)
        ReloadDictionaryLists(dictionary);
    return removed;
}

bool CRuntimeView::CmdSortOrder(CCommandCall& call) {
    const COperand field = FieldOf(call);
    const int dictionary = field.GetId();
    if (dictionary == kEveryDictionary)
        return call.Fail(RESULT_NO_DICTIONARY_ID);
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;

    // БезСортировки and ПоКлючевымПолям are stored as two more fields.
    const int beyondFields = field.GetIndex() - database->GetFieldCount(dictionary);
    const int order = beyondFields == 0   ? SORT_NONE
                      : beyondFields == 1 ? SORT_BY_KEY
                                          : field.GetIndex();
    if (!call.Check(database->SetSortOrder(dictionary, order)))
        return false;
    ReloadDictionaryLists(dictionary);
    return true;
}

bool CRuntimeView::CmdRecordCount(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    const int dictionary = call.Int(kTarget);
    const int count = database->GetRecordCount(dictionary);
    if (count < 0) {
        return call.Fail(count == -1 ? RESULT_NO_SUCH_DICTIONARY : count,
                         {OperandKind::DictionaryField, dictionary});
    }
    return call.Write(kResult, count);
}

bool CRuntimeView::CmdColumnSum(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    const COperand field = FieldOf(call);
    std::string sum;
    if (!database ||
        !call.Check(database->GetColumnSum(field.GetId(), field.GetIndex(), sum), field))
        return false;
    const QString text = AnsiToWide(sum);
    call.LogValue(u"Сумма", text);
    return call.Write(kResult, text);
}

bool CRuntimeView::CmdDictionaryMaxValue(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    const COperand field = FieldOf(call);
    std::string maximum;
    return database &&
           call.Check(database->GetMaxValue(field.GetId(), field.GetIndex(), maximum)) &&
           call.Write(kResult, AnsiToWide(maximum));
}

bool CRuntimeView::CmdDictionarySet(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    QString value;
    if (!database || !call.Read(kValue, value))
        return false;
    const COperand field = FieldOf(call);
    const Result result =
        database->SetFieldForFiltered(field.GetId(), field.GetIndex(), WideToAnsi(value));
    RefreshBoundComponents(field.GetId());
    return call.Check(result);
}

bool CRuntimeView::CmdRecordDeleteAll(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    const int dictionary = call.Int(kTarget);
    const bool deleted = ForEachDictionary(call, *database, dictionary, [&](int id) {
        bool filtered = false;
        if (const Result result = database->IsFiltered(id, filtered); result != RESULT_OK)
            return result;
        return filtered ? database->DeleteFiltered(id) : database->Clear(id);
    });
    RefreshBoundComponents(dictionary);
    return deleted;
}

bool CRuntimeView::CmdSaveDictionaries(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    return database && call.Check(database->AutoSave());
}

bool CRuntimeView::CmdDatabaseDelete(CCommandCall& call) {
    if (m_session->IsActive())
        return call.Fail(RESULT_DATABASE_IN_EXCHANGE);
    m_session->DetachDatabase();
    m_database.reset();

    Result result = CDictDatabase::RemoveFiles(m_settings.database.path);
    if (OpenDatabase() != RESULT_OK && result == RESULT_OK)
        result = RESULT_DATABASE_INIT_FAILED;
    RefreshBoundComponents(kEveryDictionary);
    m_session->SetDatabase(m_database.get());
    return call.Check(result);
}

} // namespace ks
