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
    return BindInCall(parameter, value, TextLife::Copied);
}

template <typename Value>
Result CDictStatement::BindInCall(int parameter, const Value& value, TextLife life) {
    EngineCode code = SQLITE_OK;
    if constexpr (std::is_same_v<Value, std::string_view>)
        code = m_statement->TryBindText(parameter, value, life);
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

const CDictFieldDesc* CDictStatement::FindField(int id, int field, Result& failure) const {
    const CDictTableDesc* table = m_database.GetStructure().FindTableById(id);
    const CDictFieldDesc* desc = table ? table->GetField(field) : nullptr;
    failure = !table                ? RESULT_NO_SUCH_DICTIONARY
              : !desc               ? RESULT_NO_SUCH_FIELD
              : !IsKnownType(*desc) ? RESULT_FATAL_DATABASE_ERROR
                                    : RESULT_OK;
    return failure == RESULT_OK ? desc : nullptr;
}

Result CDictStatement::BindFieldText(int parameter, int id, int field, std::string_view text) {
    Result failure = RESULT_OK;
    const CDictFieldDesc* desc = FindField(id, field, failure);
    if (!desc)
        return failure;
    const CDictDatabase::CCall call(m_database, CDictDatabase::Access::Refusable);
    if (const Result refusal = call.Refusal())
        return refusal;
    return BindFieldTextInCall(parameter, *desc, text, TextLife::Copied);
}

Result CDictStatement::BindFieldTextInCall(int parameter, const CDictFieldDesc& desc,
                                           std::string_view text, TextLife life) {
    if (desc.type == DictFieldType::Text)
        return BindInCall(parameter, CutToField(desc, text), life);
    if (!desc.IsInteger())
        return BindInCall(parameter, FieldValue(ParseDouble(text)), life);
    const FieldValue number = ParseFieldValue(desc, text);
    return IsNegativeAutoIncrement(desc, number) ? RESULT_NEGATIVE_AUTOINCREMENT
                                                 : BindInCall(parameter, number, life);
}

Result CDictStatement::StepWithFieldTexts(int id, std::span<const FieldText> texts) {
    const CDictDatabase::CCall call(m_database, CDictDatabase::Access::Refusable);
    if (const Result refusal = call.Refusal())
        return refusal;
    // The texts last until the run has ended, and then the bindings are cleared: none is copied.
    for (int parameter = 1; const auto& [field, text] : texts) {
        Result result = RESULT_OK;
        const CDictFieldDesc* desc = FindField(id, field, result);
        if (desc && text.empty() && desc->type == DictFieldType::AutoIncrement)
            result = BindInCall(parameter, FieldValue(), TextLife::Copied);
        else if (desc)
            result = BindFieldTextInCall(parameter, *desc, text, TextLife::Borrowed);
        if (result != RESULT_OK) {
            m_statement->ClearBindings();
            return result;
        }
        ++parameter;
    }
    return StepInCall();
}

Result CDictStatement::Step() {
    const CDictDatabase::CCall call(m_database, CDictDatabase::Access::Refusable);
    if (const Result refusal = call.Refusal()) {
        m_row.clear();
        return refusal;
    }
    return StepInCall();
}

Result CDictStatement::StepInCall() {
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
