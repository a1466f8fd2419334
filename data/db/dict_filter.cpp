#include "data/db/dict_filter.h"

#include "data/db/dict_schema.h"

#include <algorithm>

namespace ks {
namespace {

constexpr double kDateTolerance = 1e-12;

void AppendCondition(SqlCondition& sql, const std::string& column, DictFieldType type,
                     const DictFieldCondition& condition) {
    const bool negated = condition.kind == DictConditionKind::NotEqual;
    if (type == DictFieldType::DateTime) {
        sql.text += column + (negated ? " NOT" : "") + " BETWEEN ? AND ?";
        sql.values.emplace_back(AsReal(condition.value) - kDateTolerance);
        sql.values.emplace_back(AsReal(condition.value) + kDateTolerance);
    } else if (const bool contains = condition.kind == DictConditionKind::Contains;
               contains || condition.kind == DictConditionKind::BeginsWith) {
        sql.text += column + " LIKE ?";
        sql.values.emplace_back((contains ? "%" : "") + AsText(condition.value) + "%");
    } else {
        sql.text += column + (negated ? " <> ?" : " = ?");
        sql.values.push_back(condition.value);
    }
}

void AppendChain(SqlCondition& sql, const std::string& column, DictFieldType type,
                 const std::vector<DictFieldCondition>& conditions) {
    for (const DictFieldCondition& condition : conditions) {
        if (&condition != &conditions.front())
            sql.text += condition.kind == DictConditionKind::NotEqual ? " AND " : " OR ";
        AppendCondition(sql, column, type, condition);
    }
}

void AppendInList(SqlCondition& sql, const std::string& column,
                  const std::vector<DictFieldCondition>& conditions) {
    for (const DictFieldCondition& condition : conditions) {
        sql.text += &condition == &conditions.front() ? column + " IN (?" : ", ?";
        sql.values.push_back(condition.value);
    }
    sql.text += ")";
}

bool IsEquality(const DictFieldCondition& condition) {
    return condition.kind == DictConditionKind::Equal;
}

} // namespace

void CDictFilter::Add(int field, const DictFieldCondition& condition) {
    Conditions& conditions = m_pending[field];
    if (std::ranges::find(conditions, condition) == conditions.end())
        conditions.push_back(condition);
}

void CDictFilter::Remove(int field) {
    m_pending[field].clear();
}

void CDictFilter::RemoveAll() {
    for (Conditions& conditions : m_pending)
        conditions.clear();
}

bool CDictFilter::Commit() {
    const bool changed = m_active != m_pending;
    m_active = m_pending;
    return changed;
}

bool CDictFilter::IsEmpty() const {
    return std::ranges::all_of(m_active, &Conditions::empty);
}

SqlCondition CDictFilter::ToSql(bool inLists) const {
    SqlCondition sql;
    for (int field = 0; field < m_table.GetFieldCount(); ++field) {
        const Conditions& conditions = m_active[field];
        if (conditions.empty())
            continue;
        const DictFieldType type = m_table.fields[field].type;
        sql.text += sql.text.empty() ? "(" : " AND (";
        if (inLists && type != DictFieldType::DateTime &&
            std::ranges::all_of(conditions, IsEquality))
            AppendInList(sql, ColumnName(field), conditions);
        else
            AppendChain(sql, ColumnName(field), type, conditions);
        sql.text += ")";
    }
    return sql;
}

} // namespace ks
