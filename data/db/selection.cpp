#include "data/db/selection.h"

#include "data/db/dict_schema.h"

#include <algorithm>
#include <compare>

namespace ks {

void CSelection::Requery() {
    m_condition = m_filter.ToSql(false);
    m_contains = {};
    m_searches[true].clear();
    ForgetScans();
    Forget();
}

void CSelection::SortBy(std::vector<int> fields) {
    if (fields == m_sortFields)
        return;
    m_sortFields = std::move(fields);
    m_sortKeys = {};
    for (auto& searches : m_searches)
        searches.clear();
    ForgetScans();
    m_rows.reset();
}

void CSelection::ForgetScans() {
    m_following.clear();
    m_fromStart = {};
}

void CSelection::Forget() {
    m_count.reset();
    m_rows.reset();
}

void CSelection::DropIfStale() {
    if (m_epoch != m_engine.Epoch())
        Forget();
    m_epoch = m_engine.Epoch();
}

CStatement CSelection::Compose(std::string sql, const std::string& condition,
                               const SqlCondition& filter, const std::string& tail) const {
    if (!condition.empty())
        sql += " WHERE " + condition;
    if (!filter.text.empty())
        sql += (condition.empty() ? " WHERE " : " AND ") + filter.text;
    CStatement statement(m_engine, sql + tail);
    int parameter = statement.ParameterCount() - static_cast<int>(filter.values.size());
    for (const FieldValue& value : filter.values)
        statement.Bind(++parameter, value);
    return statement;
}

std::string CSelection::OrderClause() const {
    // Without the ROWID, ties would come in the order of whichever index the engine picks.
    return " ORDER BY " + JoinColumns(m_sortFields, ", ", "") + "ROWID";
}

CStatement CSelection::Query(const std::string& head) const {
    return Compose(head, "", m_condition, "");
}

CStatement CSelection::OrderedQuery(const std::string& columns) const {
    return Compose("SELECT " + columns + " FROM " + TableName(m_table), "", m_condition,
                   OrderClause());
}

CStatement& CSelection::OrderedAfter(const Row& after) {
    const std::string select = "SELECT *, ROWID FROM " + TableName(m_table);
    if (after.empty()) {
        if (!m_fromStart.IsReady())
            m_fromStart = Compose(select, "", m_condition, OrderClause());
        return m_fromStart;
    }
    std::vector<bool> nulls;
    for (const FieldValue& value : after)
        nulls.push_back(std::holds_alternative<std::monostate>(value));
    CStatement& query = m_following[nulls];
    if (!query.IsReady())
        query = Compose(select, FollowingCondition(nulls), m_condition, OrderClause());
    int parameter = 0;
    for (const FieldValue& value : after) {
        if (!std::holds_alternative<std::monostate>(value))
            query.Bind(++parameter, value);
    }
    return query;
}

std::string CSelection::FollowingCondition(const std::vector<bool>& nulls) const {
    // The values that are not NULL are the parameters, numbered in the order of the keys.
    std::vector<std::string> columns;
    std::vector<std::string> values;
    int parameter = 0;
    for (size_t key = 0; key < nulls.size(); ++key) {
        columns.push_back(key < m_sortFields.size() ? ColumnName(m_sortFields[key]) : "ROWID");
        values.push_back(nulls[key] ? "NULL" : "?" + std::to_string(++parameter));
    }
    // A row value lets the engine seek in the index of the sort order; but nothing is greater than
    // NULL, which sorts first.
    if (std::ranges::find(nulls, true) == nulls.end()) {
        std::string left;
        std::string right;
        for (size_t key = 0; key < columns.size(); ++key) {
            left += (key ? ", " : "") + columns[key];
            right += (key ? ", " : "") + values[key];
        }
        return "(" + left + ") > (" + right + ")";
    }
    // Each key in turn is greater, once those before it are the same.
    std::string condition;
    for (size_t key = 0; key < columns.size(); ++key) {
        std::string term;
        for (size_t before = 0; before < key; ++before)
            term += columns[before] +
                    (nulls[before] ? " IS NULL AND " : " = " + values[before] + " AND ");
        term += columns[key] + (nulls[key] ? " IS NOT NULL" : " > " + values[key]);
        condition += (key ? " OR (" : "(") + term + ")";
    }
    return "(" + condition + ")";
}

CStatement& CSelection::Search(const std::vector<int>& fields, bool respectFilter) {
    CStatement& search = m_searches[respectFilter][fields];
    if (!search.IsReady()) {
        // Without the hint the engine may walk the filter's index, and so every selected record.
        const std::string condition =
            fields.empty() ? "" : "likelihood(" + JoinColumns(fields, " = ?", " AND ") + ", 1e-6)";
        search = Compose("SELECT *, ROWID FROM " + TableName(m_table), condition,
                         respectFilter ? m_condition : SqlCondition(), OrderClause() + " LIMIT 1");
    }
    return search;
}

EngineCode CSelection::Count(int& count, bool inLists) {
    DropIfStale();
    if (!m_count) {
        Row row;
        if (const EngineCode code = Compose("SELECT COUNT(*) FROM " + TableName(m_table), "",
                                            m_filter.ToSql(inLists), "")
                                        .ReadFirst(row))
            return code;
        m_count = static_cast<int>(AsInteger(row[0]));
    }
    count = *m_count;
    return SQLITE_OK;
}

EngineCode CSelection::Contains(RowId row, bool& contained) {
    if (!m_contains.IsReady())
        m_contains = Compose("SELECT 1 FROM " + TableName(m_table), "ROWID = ?", m_condition, "");
    Row found;
    const EngineCode code = m_contains.Bind(1, row).ReadFirst(found);
    contained = !found.empty();
    return code;
}

bool CSelection::Passes(RowId row) {
    bool contained = false;
    return m_condition.text.empty() || (Contains(row, contained) == SQLITE_OK && contained);
}

EngineCode CSelection::Load() {
    DropIfStale();
    if (m_rows)
        return SQLITE_OK;
    CRowList rows;
    const EngineCode code = OrderedQuery("ROWID").ForEachRow([&](const Row& row) {
        rows.Append(AsInteger(row[0]));
        return true;
    });
    if (code == SQLITE_OK) {
        m_count = rows.Size();
        m_rows = std::move(rows);
    }
    return code;
}

RowId CSelection::Visit(int position) {
    m_hint = position;
    return At(position);
}

EngineCode CSelection::ReadSortKeys(RowId row, Row& keys) {
    if (m_sortFields.empty())
        return SQLITE_OK;
    if (!m_sortKeys.IsReady())
        m_sortKeys =
            Compose("SELECT " + JoinColumns(m_sortFields, "", ", ") + " FROM " + TableName(m_table),
                    "ROWID = ?", {}, "");
    return m_sortKeys.Bind(1, row).ReadFirst(keys);
}

EngineCode CSelection::LowerBound(RowId row, int& position) {
    Row keys;
    Row probedKeys;
    if (const EngineCode code = ReadSortKeys(row, keys))
        return code;
    position = 0;
    for (int end = Size(); position < end;) {
        const int middle = position + (end - position) / 2;
        const RowId probed = At(middle);
        if (const EngineCode code = ReadSortKeys(probed, probedKeys))
            return code;
        const auto order = std::lexicographical_compare_three_way(
            probedKeys.begin(), probedKeys.end(), keys.begin(), keys.end(), CompareValues);
        if (std::is_eq(order) ? probed < row : std::is_lt(order))
            position = middle + 1;
        else
            end = middle;
    }
    return SQLITE_OK;
}

EngineCode CSelection::PositionOf(RowId row, int& position) {
    const auto standsAtHint = [&] { return m_hint < Size() && At(m_hint) == row; };
    const EngineCode code = standsAtHint() ? SQLITE_OK : LowerBound(row, m_hint);
    position = code == SQLITE_OK && standsAtHint() ? m_hint : -1;
    return code;
}

CSelection::Place CSelection::PlaceOf(RowId row) {
    DropIfStale();
    Place place;
    if (m_rows)
        place.passed = PositionOf(row, place.position) == SQLITE_OK && place.position >= 0;
    else if (m_count)
        place.passed = Passes(row);
    return place;
}

void CSelection::OnDeleted(const Place& place) {
    DropIfStale();
    if (!place.passed)
        return;
    if (m_count)
        --*m_count;
    if (m_rows)
        m_rows->Erase(place.position);
}

void CSelection::Add(RowId row) {
    DropIfStale();
    if (m_count)
        ++*m_count;
    if (m_rows && LowerBound(row, m_hint) == SQLITE_OK)
        m_rows->Insert(m_hint, row);
}

bool CSelection::OnInserted(RowId row) {
    const bool passes = Passes(row);
    if (passes)
        Add(row);
    return passes;
}

bool CSelection::OnUpdated(const Place& place, RowId row, std::span<const int> fields) {
    const bool passes = Passes(row);
    const bool mayHaveMoved = std::ranges::any_of(fields, [&](int field) {
        return m_table.fields[field].type == DictFieldType::AutoIncrement ||
               std::ranges::find(m_sortFields, field) != m_sortFields.end();
    });
    if (passes != place.passed || mayHaveMoved) {
        OnDeleted(place);
        if (passes)
            Add(row);
    }
    return passes;
}

} // namespace ks
