// The commands that write, find and step through records by way of the current form.

#include "shell/runtime_view.h"

#include "base/code_pages.h"
#include "data/db/locked_database.h"
#include "forms/controls/combo_wnd.h"
#include "forms/model/form.h"
#include "script/handlers/command_call.h"
#include "script/handlers/component_values.h"
#include "shell/user_log.h"

#include <algorithm>
#include <vector>

namespace ks {
namespace {

/// The first argument of every command here, except ЗаписьНайти.
constexpr size_t kDictionary = 0;

/// What to make of a drop-down list in which no record is chosen.
enum class EmptyChoice { Skip, AsEmptyText };

bool HoldsFieldValue(const CComponent& component, int dictionary) {
    const ComponentProperties& properties = component.Properties();
    if (properties.dictionary != dictionary || properties.dictionaryField < 0 ||
        !component.GetControl())
        return false;
    switch (component.GetType()) {
    case ComponentType::Edit:
    case ComponentType::CheckBox:
    case ComponentType::DateTime: return true;
    case ComponentType::List: return !properties.boundList || properties.listDictionary >= 0;
    default: return false;
    }
}

bool HasEmptyChoice(const CComponent& component) {
    const auto* list = component.GetControl<CComboWnd>();
    return list && component.Properties().boundList && list->GetCurSel() < 0;
}

/// The values that the form's components hold for a dictionary's fields, in the form's order.
Result CollectFormValues(const CForm* form, CDictDatabase& database, int dictionary,
                         EmptyChoice emptyChoice, std::vector<KeyValue>& values) {
    if (!form)
        return RESULT_OK;
    for (const auto& component : form->GetComponents()) {
        if (!HoldsFieldValue(*component, dictionary))
            continue;
        const int field = component->Properties().dictionaryField;
        if (HasEmptyChoice(*component)) {
            if (emptyChoice == EmptyChoice::AsEmptyText)
                values.push_back({field, {}});
            continue;
        }
        QString text;
        const Result result = GetComponentValue(*component, COMPONENT_VALUE_KEY, &database, text);
        if (result == RESULT_DATABASE_LOCKED)
            return result;
        if (result == RESULT_OK)
            values.push_back({field, WideToAnsi(text)});
    }
    return RESULT_OK;
}

/// One value for every key field: the last one that the form gives, else the empty text.
std::vector<KeyValue> MakeKey(const CDictDatabase& database, int dictionary,
                              const std::vector<KeyValue>& values) {
    std::vector<KeyValue> key;
    for (int field = 0; field < database.GetFieldCount(dictionary); ++field) {
        if (!database.GetFieldInfo(dictionary, field)->IsKey())
            continue;
        const auto last =
            std::ranges::find(values.rbegin(), values.rend(), field, &KeyValue::field);
        key.push_back(last != values.rend() ? *last : KeyValue{field, {}});
    }
    return key;
}

} // namespace

bool CRuntimeView::WriteRecordFromForm(CCommandCall& call, WriteKind kind) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    const int dictionary = call.Int(kDictionary);
    std::vector<KeyValue> values;
    if (!call.Check(database->ResetFieldChanges(dictionary)) ||
        !call.Check(
            CollectFormValues(GetCurrentForm(), *database, dictionary, EmptyChoice::Skip, values)))
        return false;
    for (const auto& [field, text] : values) {
        if (!call.Check(database->SetFieldText(dictionary, field, text),
                        {OperandKind::DictionaryField, dictionary, field}))
            return false;
    }

    if (!call.Report(database->WriteRecord(dictionary, kind))) {
        ReloadDictionaryLists(dictionary);
        return false;
    }
    if (CUserLog* log = call.Log())
        log->LogDictionary(dictionary);
    RefreshBoundComponents(dictionary);
    return true;
}

bool CRuntimeView::CmdRecordAdd(CCommandCall& call) {
    return WriteRecordFromForm(call, WriteKind::Add);
}

bool CRuntimeView::CmdRecordEdit(CCommandCall& call) {
    return WriteRecordFromForm(call, WriteKind::EditCurrent);
}

bool CRuntimeView::CmdRecordAddOrEdit(CCommandCall& call) {
    return WriteRecordFromForm(call, WriteKind::AddOrEdit);
}

bool CRuntimeView::CmdRecordDelete(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    const int dictionary = call.Int(kDictionary);
    const Result result = database->DeleteRecord(dictionary);
    if (result != RESULT_OK && result != RESULT_NO_CURRENT_RECORD)
        return call.Fail(result, {OperandKind::Dictionary, dictionary});
    RefreshBoundComponents(dictionary);
    return true;
}

bool CRuntimeView::FinishSearch(CCommandCall& call, const CComponent& component, int dictionary,
                                Result result) {
    if (result == RESULT_NO_MORE_RECORDS) {
        FireEvent(component.FindEventHandlers(EventKind::SearchFailed));
        return call.Report(RESULT_RECORD_NOT_FOUND);
    }
    if (result != RESULT_OK)
        return call.Fail(result);
    RefreshBoundComponents(dictionary);
    FireEvent(component.FindEventHandlers(EventKind::SearchSucceeded));
    return true;
}

bool CRuntimeView::CmdRecordFind(CCommandCall& call) {
    const COperand source(OperandKind::Component, call.Int(0));
    const CComponent* component = FindComponent(source.GetId());
    if (!component)
        return call.Fail(RESULT_COMPONENT_NOT_FOUND, source);
    const int dictionary = component->Properties().dictionary;
    const KeyValue key{component->Properties().dictionaryField,
                       WideToAnsi(GetComponentText(source.GetId()))};
    if (dictionary < 0 || key.field < 0)
        return call.Fail(RESULT_COMPONENT_NOT_BOUND, source);

    CLockedDatabase* database = call.Database();
    return database &&
           FinishSearch(call, *component, dictionary,
                        database->FindByKey(dictionary, {&key, 1}, /*respectFilter=*/true));
}

bool CRuntimeView::CmdRecordFindExtended(CCommandCall& call) {
    const int dictionary = call.Int(kDictionary);
    const COperand listener(OperandKind::Component, call.Int(1));
    const CComponent* component = FindComponent(listener.GetId());
    if (!component)
        return call.Fail(RESULT_COMPONENT_NOT_FOUND, listener);
    if (!component->HasWindow())
        return call.Fail(RESULT_NO_COMPONENT_WINDOW, listener);

    CLockedDatabase* database = call.Database();
    std::vector<KeyValue> values;
    if (!database || !call.Check(CollectFormValues(GetCurrentForm(), *database, dictionary,
                                                   EmptyChoice::AsEmptyText, values)))
        return false;
    const std::vector<KeyValue> key = MakeKey(*database, dictionary, values);
    if (key.empty())
        return call.Fail(RESULT_NO_KEY_FIELDS, {OperandKind::Dictionary, dictionary});
    return FinishSearch(call, *component, dictionary,
                        database->FindByKey(dictionary, key, /*respectFilter=*/false));
}

bool CRuntimeView::FinishMove(CCommandCall& call, Result result) {
    if (!call.Report(result))
        return false;
    if (result == RESULT_DICTIONARY_EMPTY)
        call.LogLine(u"Справочник пуст");
    RefreshBoundComponents(call.Int(kDictionary));
    return true;
}

bool CRuntimeView::CmdRecordFirst(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    return database && FinishMove(call, database->MoveFirst(call.Int(kDictionary)));
}

bool CRuntimeView::CmdRecordLast(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    return database && FinishMove(call, database->MoveLast(call.Int(kDictionary)));
}

bool CRuntimeView::CmdRecordNext(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    const int dictionary = call.Int(kDictionary);
    int reached = -1;
    const Result result =
        database->MoveBy(dictionary, +1, reached, m_settings.database.cycleTable != 0);
    const bool arrivedAtLast =
        result == RESULT_OK && reached == database->GetRecordCount(dictionary) - 1;
    return FinishMove(call, arrivedAtLast ? RESULT_LAST_RECORD_REACHED : result);
}

bool CRuntimeView::CmdRecordPrevious(CCommandCall& call) {
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;
    int reached = -1;
    int left = -1;
    const Result result = database->MoveBy(call.Int(kDictionary), -1, reached,
                                           m_settings.database.cycleTable != 0, &left);
    // Unlike the step forward, this one tells of the end when it starts there.
    const bool startedAtFirst = result == RESULT_OK && left == 0;
    return FinishMove(call, startedAtFirst ? RESULT_FIRST_RECORD_REACHED : result);
}

bool CRuntimeView::CmdRecordReset(CCommandCall& call) {
    const int dictionary = call.Int(kDictionary);
    if (dictionary == -1)
        return call.Fail(RESULT_NO_DICTIONARY_ID);
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;

    int position = -1;
    Result result = database->MoveBy(dictionary, 0, position);
    if (position < 0 && (!IsErrorResult(result) || result == RESULT_NO_CURRENT_RECORD))
        return true;
    if (result == RESULT_OK)
        result = database->ResetCursor(dictionary);
    if (result != RESULT_OK)
        return call.Fail(result, {OperandKind::Dictionary, dictionary});
    RefreshBoundComponents(dictionary);
    return true;
}

bool CRuntimeView::CmdRecordGetNumber(CCommandCall& call) {
    constexpr size_t kResult = 1;
    const int dictionary = call.Int(kDictionary);
    if (!m_configuration.GetDictStructures().FindTableById(dictionary))
        return call.Fail(RESULT_NO_SUCH_DICTIONARY);
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;

    int position = -1;
    const Result result = database->MoveBy(dictionary, 0, position);
    if (!call.Report(result) && result != RESULT_NO_CURRENT_RECORD)
        return false;
    return call.Write(kResult, position + 1);
}

} // namespace ks
