#include "data/db/dictionary.h"

#include "data/db/dict_schema.h"

#include <algorithm>

namespace ks {

Result CDictionary::LoadPositions() {
    if (const EngineCode code = m_selection.Load())
        return ToResult(code);
    return m_selection.Size() > 0 ? RESULT_OK : RESULT_DICTIONARY_EMPTY;
}

Result CDictionary::MoveFirst() {
    const Result result = LoadPositions();
    if (result == RESULT_OK)
        m_current = m_selection.Visit(0);
    return result;
}

Result CDictionary::MoveLast() {
    const Result result = LoadPositions();
    if (result == RESULT_OK)
        m_current = m_selection.Visit(m_selection.Size() - 1);
    return result;
}

Result CDictionary::MoveBy(int step, bool wrap, int& newPosition, int& oldPosition) {
    if (const Result result = LoadPositions())
        return result;
    if (const EngineCode code =
            m_current ? m_selection.PositionOf(*m_current, oldPosition) : SQLITE_OK)
        return ToResult(code);
    if (step == 0) {
        newPosition = oldPosition;
        return m_current ? RESULT_OK : RESULT_NO_CURRENT_RECORD;
    }
    // Without a position, steps start just outside the end that they lead away from.
    const int64_t count = m_selection.Size();
    const int64_t aim = (oldPosition < 0 && step < 0 ? count : oldPosition) + step;
    newPosition = static_cast<int>(wrap ? (aim % count + count) % count
                                        : std::clamp<int64_t>(aim, 0, count - 1));
    m_current = m_selection.Visit(newPosition);
    return RESULT_OK;
}

Result CDictionary::ResetCursor() {
    m_current.reset();
    return RESULT_OK;
}

Result CDictionary::FindByKey(std::span<const KeyValue> keys, bool respectFilter) {
    if (std::ranges::any_of(keys,
                            [&](const KeyValue& key) { return !m_table.GetField(key.field); }))
        return RESULT_INVALID_SEARCH_STRUCT;
    if (const EngineCode code = m_records.Find(keys, respectFilter, m_current))
        return ToResult(code);
    return m_current ? RESULT_OK : RESULT_NO_MORE_RECORDS;
}

Result CDictionary::SavePosition() {
    m_saved = m_current;
    return RESULT_OK;
}

Result CDictionary::RestorePosition() {
    m_current = m_saved;
    return RESULT_OK;
}

Result CDictionary::RestoreCurrent() {
    bool selected = false;
    const EngineCode code = m_current ? m_selection.Contains(*m_current, selected) : SQLITE_OK;
    if (selected)
        return RESULT_OK;
    m_current.reset();
    return code == SQLITE_OK ? RESULT_NO_CURRENT_RECORD : ToResult(code);
}

Result CDictionary::CommitFilter(bool& requeried) {
    requeried |= m_filter.Commit();
    if (!requeried)
        return RESULT_OK;
    m_selection.Requery();
    return RestoreCurrent();
}

Result CDictionary::SetFilter(int field, std::string_view text, DictConditionKind kind,
                              bool applyNow, bool& requeried) {
    const CDictFieldDesc* desc = m_table.GetField(field);
    if (!desc)
        return RESULT_NO_SUCH_FIELD;
    if (desc->type != DictFieldType::Text && kind == DictConditionKind::BeginsWith)
        return RESULT_PARTIAL_FILTER_NEEDS_TEXT;
    if (desc->type != DictFieldType::Text && kind == DictConditionKind::Contains)
        return RESULT_CONTAINS_FILTER_NEEDS_TEXT;
    if (!desc->IsKey() && !desc->IsSorted())
        return RESULT_FILTER_FIELD_NOT_INDEXED;

    const DictFieldCondition condition{kind, ParseFieldValue(*desc, text)};
    const bool refused = IsRefusedAsUnsigned(*desc, condition.value);
    // The deferred changes take effect on their own, even when this value is refused.
    requeried = applyNow && m_filter.Commit();
    if (!refused)
        m_filter.Add(field, condition);
    const Result result = applyNow ? CommitFilter(requeried) : RESULT_OK;
    return refused ? RESULT_INVALID_VALUE : result;
}

Result CDictionary::RemoveFieldFilter(int field, bool applyNow, bool& requeried) {
    if (!m_table.GetField(field)) {
        requeried = true;
        return RESULT_NO_SUCH_FIELD;
    }
    m_filter.Remove(field);
    return applyNow ? CommitFilter(requeried) : RESULT_OK;
}

Result CDictionary::RemoveFilters(bool applyNow, bool& requeried) {
    m_filter.RemoveAll();
    if (applyNow)
        CommitFilter(requeried);
    return RESULT_OK;
}

Result CDictionary::ApplyFilter() {
    bool requeried = true;
    CommitFilter(requeried);
    return RESULT_OK;
}

Result CDictionary::SetSortOrder(int entry) {
    const std::vector<int> keys = KeyFields(m_table);
    const std::vector<int> added = entry == SORT_BY_KEY ? keys : std::vector{entry};
    if (entry == SORT_NONE) {
        m_sortFields.clear();
    } else if (added.empty()) {
        return RESULT_CANNOT_SORT_BY_KEY;
    } else if (added != keys && !m_table.GetField(entry)) {
        return RESULT_NO_SUCH_FIELD;
    } else if (added != keys && !m_table.fields[entry].IsSorted()) {
        return RESULT_SORT_FIELD_NOT_INDEXED;
    } else {
        for (const int field : added) {
            if (std::ranges::find(m_sortFields, field) == m_sortFields.end())
                m_sortFields.push_back(field);
        }
    }
    m_selection.SortBy(m_sortFields);
    RestoreCurrent();
    return RESULT_OK;
}

} // namespace ks
