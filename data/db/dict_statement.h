#pragma once

#include "base/result.h"
#include "data/db/dict_types.h"
#include "data/db/field_value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class CDictDatabase;
class CStatement;
enum class TextLife;

/// A caller's own prepared statement, made by CDictDatabase::Prepare. Dictionary N is the table
/// "nvkdbN" and its field k the column "Fk". Parameters count from 1 in order of first appearance,
/// columns from 0. Binding and stepping can be refused with RESULT_DATABASE_LOCKED.
class CDictStatement {
public:
    CDictStatement(const CDictStatement&) = delete;
    CDictStatement& operator=(const CDictStatement&) = delete;
    ~CDictStatement();

    [[nodiscard]] Result BindInt64(int parameter, int64_t value);
    /// NULL leaves an autoincrement field to the engine.
    [[nodiscard]] Result BindNull(int parameter);
    /// Binds a copy of the text as a value of the field: a text cut to its length, a date as a day
    /// number. Only an autoincrement field refuses a negative number.
    [[nodiscard]] Result BindFieldText(int parameter, int id, int field, std::string_view text);

    /// Runs the statement and keeps its first row, if it gives one. Afterwards it is ready for the
    /// next use, with every parameter NULL.
    [[nodiscard]] Result Step();
    /// Binds the texts to parameters 1 to n as BindFieldText does, but an empty text of an
    /// autoincrement field as NULL, then runs as Step does: one call for a record, with no text
    /// copied. The first failure ends it: the statement does not run, and every parameter is NULL.
    [[nodiscard]] Result StepWithFieldTexts(int id, std::span<const FieldText> texts);

    /// Of the last Step. A NULL or missing column is 0 or empty.
    [[nodiscard]] bool HasRow() const { return !m_row.empty(); }
    [[nodiscard]] int64_t ColumnInt64(int column) const;
    [[nodiscard]] double ColumnDouble(int column) const;
    [[nodiscard]] std::string ColumnText(int column) const;
    /// The last column, as in "SELECT *, ROWID".
    [[nodiscard]] int64_t ColumnRowId() const;

private:
    friend class CDictDatabase;

    CDictStatement(CDictDatabase& database, std::unique_ptr<CStatement> statement);
    /// A FieldValue, or a text as a std::string_view.
    template <typename Value>
    Result Bind(int parameter, const Value& value);
    /// The InCall forms are for a caller that holds the database's turn already.
    template <typename Value>
    Result BindInCall(int parameter, const Value& value, TextLife life);
    Result BindFieldTextInCall(int parameter, const CDictFieldDesc& desc, std::string_view text,
                               TextLife life);
    Result StepInCall();
    /// Null, with the failure, for a field that no text can be bound to.
    const CDictFieldDesc* FindField(int id, int field, Result& failure) const;
    [[nodiscard]] const FieldValue& Column(int column) const;

    CDictDatabase& m_database;
    std::unique_ptr<CStatement> m_statement;
    std::vector<FieldValue> m_row;
};

} // namespace ks
