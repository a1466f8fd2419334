#include "data/db/record_store.h"

#include "data/db/dict_schema.h"

namespace ks {
namespace {

/// Binds the listed fields to parameters 1 to n and answers n. The values must last until the
/// statement has run: every write binds all its parameters, so none is copied.
int BindFields(CStatement& statement, const std::vector<int>& fields, const Row& values) {
    int parameter = 0;
    for (const int field : fields)
        statement.BindBorrowed(++parameter, values[field]);
    return parameter;
}

} // namespace

CRecordStore::CRecordStore(CEngine& engine, const CDictTableDesc& table, CSelection& selection)
    : m_engine(engine), m_table(table), m_selection(selection), m_keyFields(KeyFields(table)) {}

EngineCode CRecordStore::Read(RowId row, const Row*& values) {
    values = &m_cachedValues;
    if (m_cachedRow == row && m_cachedEpoch == m_engine.Epoch())
        return SQLITE_OK;
    if (!m_read.IsReady())
        m_read = CStatement(m_engine, "SELECT * FROM " + TableName(m_table) + " WHERE ROWID = ?");
    m_cachedRow = row;
    m_cachedEpoch = m_engine.Epoch();
    return m_read.Bind(1, row).ReadFirst(m_cachedValues);
}

EngineCode CRecordStore::Find(std::span<const KeyValue> keys, bool respectFilter,
                              std::optional<RowId>& row) {
    std::vector<int> fields;
    for (const KeyValue& key : keys)
        fields.push_back(key.field);
    CStatement& search = m_selection.Search(fields, respectFilter);
    int parameter = 0;
    for (const KeyValue& key : keys)
        search.Bind(++parameter, ParseFieldValue(m_table.fields[key.field], key.text));

    m_cachedRow.reset();
    m_cachedEpoch = m_engine.Epoch();
    const EngineCode code = search.ReadFirst(m_cachedValues);
    if (!m_cachedValues.empty()) {
        m_cachedRow = AsInteger(m_cachedValues.back());
        m_cachedValues.pop_back();
    }
    row = m_cachedRow;
    return code;
}

EngineCode CRecordStore::FindSameKey(const Row& values, std::optional<RowId>& row) {
    row.reset();
    if (m_keyFields.empty())
        return SQLITE_OK;
    if (!m_findSameKey.IsReady())
        m_findSameKey = CStatement(m_engine, "SELECT ROWID FROM " + TableName(m_table) + " WHERE " +
                                                 JoinColumns(m_keyFields, " = ?", " AND "));
    BindFields(m_findSameKey, m_keyFields, values);
    Row found;
    const EngineCode code = m_findSameKey.ReadFirst(found);
    if (!found.empty())
        row = AsInteger(found[0]);
    return code;
}

EngineCode CRecordStore::Insert(const Row& values, Written& written) {
    if (!m_insert.IsReady()) {
        std::string sql = "INSERT INTO " + TableName(m_table) + " VALUES (?";
        for (int field = 1; field < m_table.GetFieldCount(); ++field)
            sql += ", ?";
        m_insert = CStatement(m_engine, sql + ")");
    }
    int parameter = 0;
    for (const FieldValue& value : values)
        m_insert.BindBorrowed(++parameter, value);

    m_cachedRow.reset();
    if (const EngineCode code = m_insert.Run())
        return code;
    const RowId row = m_engine.LastInsertedRow();
    written = {row, m_selection.OnInserted(row)};
    return SQLITE_OK;
}

EngineCode CRecordStore::Update(RowId row, const std::vector<int>& fields, const Row& values,
                                Written& written) {
    if (fields.empty()) {
        written = {row, m_selection.Passes(row)};
        return SQLITE_OK;
    }
    CStatement& update = m_updates[fields];
    if (!update.IsReady())
        update = CStatement(m_engine, "UPDATE " + TableName(m_table) + " SET " +
                                          JoinColumns(fields, " = ?", ", ") + " WHERE ROWID = ?");
    update.Bind(BindFields(update, fields, values) + 1, row);

    const CSelection::Place place = m_selection.PlaceOf(row);
    m_cachedRow.reset();
    if (const EngineCode code = update.Run(); code != SQLITE_OK || m_engine.ChangedRows() == 0)
        return code;
    for (const int field : fields) {
        // The autoincrement column is the ROWID.
        if (m_table.fields[field].type == DictFieldType::AutoIncrement)
            row = AsInteger(values[field]);
    }
    written = {row, m_selection.OnUpdated(place, row, fields)};
    return SQLITE_OK;
}

EngineCode CRecordStore::Delete(RowId row) {
    if (!m_delete.IsReady())
        m_delete = CStatement(m_engine, "DELETE FROM " + TableName(m_table) + " WHERE ROWID = ?");
    const CSelection::Place place = m_selection.PlaceOf(row);
    m_cachedRow.reset();
    const EngineCode code = m_delete.Bind(1, row).Run();
    if (code == SQLITE_OK && m_engine.ChangedRows() > 0)
        m_selection.OnDeleted(place);
    return code;
}

EngineCode CRecordStore::ChangeMany(CStatement& statement) {
    m_cachedRow.reset();
    m_selection.Forget();
    return statement.Run();
}

} // namespace ks
