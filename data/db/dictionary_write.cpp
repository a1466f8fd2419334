#include "data/db/dictionary.h"

#include "base/format.h"
#include "data/db/dict_schema.h"

#include <algorithm>

namespace ks {

CDictionary::CDictionary(CEngine& engine, const CDictTableDesc& table)
    : m_engine(engine), m_table(table), m_filter(table), m_selection(engine, table, m_filter),
      m_records(engine, table, m_selection), m_changed(table.fields.size()) {
    for (int field = 0; field < table.GetFieldCount(); ++field) {
        m_edited.push_back(DefaultValue(table.fields[field]));
        if (table.fields[field].type == DictFieldType::AutoIncrement)
            m_autoIncrementField = field;
    }
}

Result CDictionary::SetFieldText(int field, std::string_view text) {
    const CDictFieldDesc* desc = m_table.GetField(field);
    if (!desc)
        return RESULT_NO_SUCH_FIELD;
    // An import sets every text field of every row: its memory is kept from row to row.
    if (auto* edited = std::get_if<std::string>(&m_edited[field]);
        edited && desc->type == DictFieldType::Text) {
        edited->assign(CutToField(*desc, text));
        m_changed[field] = true;
        return RESULT_OK;
    }
    FieldValue value =
        ParseFieldValue(*desc, desc->type == DictFieldType::Text ? CutToField(*desc, text) : text);
    if (!IsKnownType(*desc) || IsRefusedAsUnsigned(*desc, value))
        return RESULT_INVALID_VALUE;
    const bool leftToEngine = field == m_autoIncrementField && text.empty();
    m_edited[field] = leftToEngine ? FieldValue() : std::move(value);
    m_changed[field] = !leftToEngine;
    return RESULT_OK;
}

Result CDictionary::ResetFieldChanges() {
    for (int field = 0; field < m_table.GetFieldCount(); ++field) {
        if (!m_changed[field])
            continue;
        FieldValue initial = DefaultValue(m_table.fields[field]);
        // A text that goes back to an empty one keeps its memory.
        if (auto* text = std::get_if<std::string>(&m_edited[field]);
            text && std::holds_alternative<std::string>(initial))
            text->clear();
        else
            m_edited[field] = std::move(initial);
        m_changed[field] = false;
    }
    return RESULT_OK;
}

std::optional<EngineCode>
CDictionary::WriteChangedFields(WriteKind kind, AutoIncrement autoIncrement, Written& written) {
    std::optional<RowId> target;
    if (kind == WriteKind::EditCurrent) {
        target = m_current;
    } else if (kind == WriteKind::AddOrEdit) {
        if (const EngineCode code = m_records.FindSameKey(m_edited, target))
            return code;
    }
    if (m_autoIncrementField) {
        FieldValue& number = m_edited[*m_autoIncrementField];
        if (!target && autoIncrement == AutoIncrement::ByEngine)
            number = {};
        if (AsInteger(number) < 0)
            return std::nullopt;
    }
    if (!target)
        return m_records.Insert(m_edited, written);

    std::vector<int> fields;
    fields.reserve(m_changed.size());
    for (int field = 0; field < m_table.GetFieldCount(); ++field) {
        // A record found by its key has that key already.
        if (m_changed[field] && (kind != WriteKind::AddOrEdit || !m_table.fields[field].IsKey()))
            fields.push_back(field);
    }
    return m_records.Update(*target, fields, m_edited, written);
}

Result CDictionary::SaveRecord(WriteKind kind, AutoIncrement autoIncrement) {
    if (kind == WriteKind::EditCurrent) {
        if (!m_current) {
            ResetFieldChanges();
            return RESULT_NO_CURRENT_RECORD;
        }
        if (std::ranges::find(m_changed, true) == m_changed.end())
            return RESULT_NOTHING_CHANGED;
    }
    Written written;
    const std::optional<EngineCode> code = WriteChangedFields(kind, autoIncrement, written);
    ResetFieldChanges();
    if (!code)
        return RESULT_NEGATIVE_AUTOINCREMENT;
    if (*code != SQLITE_OK)
        return EndWithoutCurrent(*code, u"SaveRecord");
    m_current = written.passesFilter ? written.row : std::nullopt;
    return written.row ? RESULT_OK : RESULT_NO_CURRENT_RECORD;
}

Result CDictionary::WriteKeyedRecord() {
    Written written;
    const std::optional<EngineCode> code =
        WriteChangedFields(WriteKind::AddOrEdit, AutoIncrement::AsSet, written);
    ResetFieldChanges();
    return code ? ToResult(*code) : RESULT_NEGATIVE_AUTOINCREMENT;
}

Result CDictionary::WriteFieldTexts(std::span<const FieldText> texts, bool keyedOnly) {
    if (const Result result = ResetFieldChanges())
        return result;
    for (const auto& [field, text] : texts) {
        if (const Result result = SetFieldText(field, text))
            return result;
    }
    return keyedOnly ? WriteKeyedRecord() : SaveRecord(WriteKind::AddOrEdit, AutoIncrement::AsSet);
}

Result CDictionary::ImportRecord(std::span<const std::string_view> values, bool keyed) {
    if (values.size() != m_table.fields.size())
        return RESULT_NO_SUCH_FIELD;
    Row record;
    record.reserve(values.size());
    for (size_t field = 0; field < values.size(); ++field)
        record.push_back(FromTransferForm(m_table.fields[field], values[field]));

    std::optional<RowId> target;
    if (const EngineCode code = keyed ? m_records.FindSameKey(record, target) : SQLITE_OK)
        return ToResult(code);
    Written written;
    if (!target)
        return ToResult(m_records.Insert(record, written));

    std::vector<int> fields;
    fields.reserve(values.size());
    for (int field = 0; field < m_table.GetFieldCount(); ++field) {
        if (!m_table.fields[field].IsKey() && field != m_autoIncrementField)
            fields.push_back(field);
    }
    return ToResult(m_records.Update(*target, fields, record, written));
}

Result CDictionary::Delete() {
    if (!m_current)
        return RESULT_NO_CURRENT_RECORD;
    int position = -1;
    EngineCode code = m_selection.Load();
    if (code == SQLITE_OK)
        code = m_selection.PositionOf(*m_current, position);
    if (code == SQLITE_OK)
        code = m_records.Delete(*m_current);

    const Result result = EndWithoutCurrent(code, u"Delete");
    if (result != RESULT_OK)
        return result;
    if (position >= 0 && m_selection.Size() > 0)
        m_current = m_selection.Visit(std::min(position, m_selection.Size() - 1));
    return m_engine.ChangedRows() > 0 ? RESULT_OK : RESULT_NO_CURRENT_RECORD;
}

Result CDictionary::Clear() {
    ResetFieldChanges();
    // Without a WHERE the engine frees whole pages, which takes next to no room in the journal.
    CStatement statement(m_engine, "DELETE FROM " + TableName(m_table));
    return EndWithoutCurrent(m_records.ChangeMany(statement), u"Clear");
}

Result CDictionary::DeleteFiltered() {
    if (!IsFiltered())
        return RESULT_OK;
    CStatement statement = m_selection.Query("DELETE FROM " + TableName(m_table));
    return EndWithoutCurrent(m_records.ChangeMany(statement), u"Clear");
}

Result CDictionary::SetFieldForFiltered(int field, std::string_view text) {
    const CDictFieldDesc* desc = m_table.GetField(field);
    if (!desc)
        return RESULT_NO_SUCH_FIELD;
    const FieldValue value = ParseFieldValue(*desc, text);
    if (IsRefusedAsUnsigned(*desc, value))
        return RESULT_INVALID_VALUE;
    if (IsNegativeAutoIncrement(*desc, value))
        return RESULT_NEGATIVE_AUTOINCREMENT;
    CStatement statement =
        m_selection.Query("UPDATE " + TableName(m_table) + " SET " + ColumnName(field) + " = ?");
    return ToResult(m_records.ChangeMany(statement.Bind(1, value)));
}

Result CDictionary::EndWithoutCurrent(EngineCode code, QStringView operation) {
    m_current.reset();
    const Result result = ToResult(code);
    if (result == RESULT_FATAL_DATABASE_ERROR)
        m_engine.ShowMessage(Format(u"%s: Ошибка при выполнении SQL запроса: %i", operation, code));
    return result;
}

} // namespace ks
