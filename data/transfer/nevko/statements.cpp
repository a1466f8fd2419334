#include "data/transfer/nevko/statements.h"

#include "base/format.h"
#include "data/db/dict_database.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace ks {
namespace {

template <typename TermOfField>
std::string Join(const std::vector<int>& fields, std::string_view separator, TermOfField term) {
    std::string text;
    for (const int field : fields)
        text.append(text.empty() ? "" : separator).append(term(field));
    return text;
}

std::string Column(int field) {
    return FormatA("F%d", field);
}

std::string Equals(int field) {
    return FormatA("F%d = ?", field);
}

} // namespace

Result CNevkoStatements::Prepare(CDictDatabase& database, const CDictTableDesc& table,
                                 std::vector<int> loadedFields, std::optional<int> codeField) {
    m_table = &table;
    std::ranges::copy_if(loadedFields, std::back_inserter(m_find.fields),
                         [&](int field) { return table.fields[field].IsKey(); });
    m_insert.fields.resize(table.fields.size());
    std::iota(m_insert.fields.begin(), m_insert.fields.end(), 0);
    if (HasKey())
        m_update.fields = std::move(loadedFields);
    if (codeField)
        m_delete.fields = {*codeField};

    const auto assignment = [&](int field) {
        return table.fields[field].type == DictFieldType::AutoIncrement
                   ? FormatA("F%d = IFNULL(?, F%d)", field, field)
                   : Equals(field);
    };
    const std::pair<Statement*, std::string> texts[] = {
        {&m_find, FormatA("SELECT *, ROWID FROM nvkdb%d WHERE %s", table.id,
                          Join(m_find.fields, " AND ", Equals))},
        {&m_insert, FormatA("INSERT INTO nvkdb%d (%s) VALUES (%s)", table.id,
                            Join(m_insert.fields, ", ", Column),
                            Join(m_insert.fields, ", ", [](int) { return "?"; }))},
        {&m_update, FormatA("UPDATE nvkdb%d SET %s WHERE ROWID = ?", table.id,
                            Join(m_update.fields, ", ", assignment))},
        {&m_delete,
         FormatA("DELETE FROM nvkdb%d WHERE %s", table.id, Join(m_delete.fields, "", Equals))},
    };
    for (const auto& [statement, sql] : texts) {
        if (statement->fields.empty())
            continue;
        if (const Result result = database.Prepare(statement->prepared, sql))
            return result;
    }
    return RESULT_OK;
}

Result CNevkoStatements::Find(Record record) {
    return HasKey() ? Run(m_find, record) : RESULT_OK;
}

const CDictStatement* CNevkoStatements::Found() const {
    return HasKey() && m_find.prepared->HasRow() ? m_find.prepared.get() : nullptr;
}

Result CNevkoStatements::Update(Record record) {
    const auto last = static_cast<int>(m_update.fields.size()) + 1;
    if (const Result result = m_update.prepared->BindInt64(last, Found()->ColumnRowId()))
        return result;
    return Run(m_update, record);
}

Result CNevkoStatements::Insert(Record record) {
    return Run(m_insert, record);
}

Result CNevkoStatements::DeleteByCode(std::string_view code) {
    if (!m_delete.prepared)
        return RESULT_OK;
    const FieldText text[] = {{m_delete.fields.front(), code}};
    return m_delete.prepared->StepWithFieldTexts(m_table->id, text);
}

Result CNevkoStatements::Run(const Statement& statement, Record record) {
    m_texts.clear();
    for (const int field : statement.fields)
        m_texts.push_back({field, record[field]});
    return statement.prepared->StepWithFieldTexts(m_table->id, m_texts);
}

} // namespace ks
