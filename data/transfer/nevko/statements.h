#pragma once

#include "base/result.h"
#include "data/db/dict_statement.h"
#include "data/db/dict_structure.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class CDictDatabase;

/// The prepared statements through which the cash-register loader reaches one dictionary.
class CNevkoStatements {
public:
    /// A text for every field of the dictionary. An empty autoincrement field is left to the
    /// engine in a new record, and as it is in an old one.
    using Record = std::span<const std::string_view>;

    /// `loadedFields` are those that an update sets; the key fields among them identify a record.
    /// Without a `codeField` nothing can be deleted.
    [[nodiscard]] Result Prepare(CDictDatabase& database, const CDictTableDesc& table,
                                 std::vector<int> loadedFields,
                                 std::optional<int> codeField = std::nullopt);

    [[nodiscard]] bool HasKey() const { return !m_find.fields.empty(); }

    /// Looks for the record with the same key. Without a key there is none.
    [[nodiscard]] Result Find(Record record);
    /// The fields of the record that the last Find found; null when it found none.
    [[nodiscard]] const CDictStatement* Found() const;
    /// Updates the record that the last Find found.
    [[nodiscard]] Result Update(Record record);
    [[nodiscard]] Result Insert(Record record);
    [[nodiscard]] Result DeleteByCode(std::string_view code);

private:
    struct Statement {
        /// Null when it is not needed.
        std::unique_ptr<CDictStatement> prepared;
        /// The fields of its parameters, in their order.
        std::vector<int> fields;
    };

    Result Run(const Statement& statement, Record record);

    const CDictTableDesc* m_table = nullptr;
    Statement m_find;
    Statement m_insert;
    Statement m_update;
    Statement m_delete;
    /// Of the record being run, kept from record to record.
    std::vector<FieldText> m_texts;
};

} // namespace ks
