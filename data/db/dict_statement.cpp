#include "data/db/dict_statement.h"

#include "base/numbers.h"
#include "data/db/database_call.h"
#include "data/db/dict_database.h"
#include "data/db/engine.h"

#include <type_traits>

namespace ks {

CDictStatement::CDictStatement(CDictDatabase& database, std::unique_ptr<CStatement> statement)
    : m_database(database), m_statement(std::move(statement)) {}

CDictStatement::~CDictStatement() {
    const CDictDatabase::CCall call(m_database, CDictDatabase::Access::Always);
    m_statement.reset();
}

template <typename Value>
Result CDictStatement::Bind(int parameter, const Value& value) {
    const CDictDatabase::CCall call(m_database, CDictDatabase::Access::Refusable);
    if (const Result refusal = call.Refusal())
        return refusal;
    EngineCode code = SQLITE_OK;
    if constexpr (std::is_same_v<Value, std::string_view>)
        code = m_statement->TryBindText(parameter, value);
    else
        code = m_statement->TryBind(parameter, value);
    return code == SQLITE_OK ? RESULT_OK : RESULT_FATAL_DATABASE_ERROR;
}

Result CDictStatement::BindInt64(int parameter, int64_t value) {
    return Bind(parameter, FieldValue(value));
}

Result CDictStatement::BindNull(int parameter) {
    return Bind(parameter, FieldValue());
}

Result CDictStatement::BindFieldText(int parameter, int id, int field, std::string_view text) {
    const CDictTableDesc* table = m_database.GetStructure().FindTableById(id);
    if (!table)
        return RESULT_NO_SUCH_DICTIONARY;
    const CDictFieldDesc* desc = table->GetField(field);
    if (!desc)
        return RESULT_NO_SUCH_FIELD;
    if (!IsKnownType(*desc))
        return RESULT_FATAL_DATABASE_ERROR;
    if (desc->type == DictFieldType::Text)
        return Bind(parameter, CutToField(*desc, text));
    if (!desc->IsInteger())
        return Bind(parameter, FieldValue(ParseDouble(text)));
    const FieldValue number = ParseFieldValue(*desc, text);
    return IsNegativeAutoIncrement(*desc, number) ? RESULT_NEGATIVE_AUTOINCREMENT
                                                  : Bind(parameter, number);
}

Result CDictStatement::Step() {
    const CDictDatabase::CCall call(m_database, CDictDatabase::Access::Refusable);
    if (const Result refusal = call.Refusal()) {
        m_row.clear();
        return refusal;
    }
    // There is no telling which records it changes.
    if (m_statement->Writes())
        m_database.m_engine->StartEpoch();
    const EngineCode code = m_statement->ReadFirst(m_row);
    m_statement->ClearBindings();
    return ToResult(code);
}

const FieldValue& CDictStatement::Column(int column) const {
    static const FieldValue null;
    return column >= 0 && column < std::ssize(m_row) ? m_row[column] : null;
}

int64_t CDictStatement::ColumnInt64(int column) const {
    return AsInteger(Column(column));
}

double CDictStatement::ColumnDouble(int column) const {
    return AsReal(Column(column));
}

std::string CDictStatement::ColumnText(int column) const {
    return AsText(Column(column));
}

int64_t CDictStatement::ColumnRowId() const {
    return ColumnInt64(static_cast<int>(m_row.size()) - 1);
}

} // namespace ks
