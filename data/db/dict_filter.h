#pragma once

#include "data/db/dict_structure.h"
#include "data/db/dict_types.h"
#include "data/db/field_value.h"

#include <string>
#include <vector>

namespace ks {

struct DictFieldCondition {
    DictConditionKind kind = DictConditionKind::Equal;
    FieldValue value;

    bool operator==(const DictFieldCondition&) const = default;
};

/// An SQL expression, empty for "every record", and the values of its parameters in order.
struct SqlCondition {
    std::string text;
    std::vector<FieldValue> values;
};

/// The conditions on a dictionary's fields. Changes wait until Commit, so that a run of them costs
/// one new selection.
class CDictFilter {
public:
    explicit CDictFilter(const CDictTableDesc& table)
        : m_table(table), m_active(table.fields.size()), m_pending(table.fields.size()) {}

    /// A condition that will be there anyway is not added again.
    void Add(int field, const DictFieldCondition& condition);
    void Remove(int field);
    void RemoveAll();
    /// True when the conditions in force have changed.
    bool Commit();

    /// Of the conditions in force.
    [[nodiscard]] bool IsEmpty() const;
    /// With `inLists`, a field that is only compared for equality is written as "F0 IN (?, ?)".
    [[nodiscard]] SqlCondition ToSql(bool inLists) const;

private:
    using Conditions = std::vector<DictFieldCondition>;

    const CDictTableDesc& m_table;
    /// Both by field; the second is what Commit will put in force.
    std::vector<Conditions> m_active;
    std::vector<Conditions> m_pending;
};

} // namespace ks
