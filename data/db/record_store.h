#pragma once

#include "data/db/engine.h"
#include "data/db/selection.h"

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace ks {

/// Reads and writes single records of one table with statements that are prepared once, and keeps
/// the table's selection in step. A Row of values has one for each field.
class CRecordStore {
public:
    struct Written {
        /// Empty when the record to update was gone.
        std::optional<RowId> row;
        bool passesFilter = false;
    };

    CRecordStore(CEngine& engine, const CDictTableDesc& table, CSelection& selection);

    /// The values stay valid until the next call; they are empty when there is no such record.
    [[nodiscard]] EngineCode Read(RowId row, const Row*& values);
    /// The first match in the sort order. Reading it afterwards costs nothing.
    [[nodiscard]] EngineCode Find(std::span<const KeyValue> keys, bool respectFilter,
                                  std::optional<RowId>& row);
    /// The record with the same key fields; none when the table has no key.
    [[nodiscard]] EngineCode FindSameKey(const Row& values, std::optional<RowId>& row);

    /// NULL in the autoincrement field leaves it to the engine.
    [[nodiscard]] EngineCode Insert(const Row& values, Written& written);
    /// Writes only the listed fields.
    [[nodiscard]] EngineCode Update(RowId row, const std::vector<int>& fields, const Row& values,
                                    Written& written);
    [[nodiscard]] EngineCode Delete(RowId row);
    /// Runs a statement that changes any number of records.
    [[nodiscard]] EngineCode ChangeMany(CStatement& statement);

private:
    CEngine& m_engine;
    const CDictTableDesc& m_table;
    CSelection& m_selection;
    const std::vector<int> m_keyFields;

    CStatement m_read;
    CStatement m_findSameKey;
    CStatement m_insert;
    CStatement m_delete;
    std::map<std::vector<int>, CStatement> m_updates;

    /// The record last read, since its fields are asked for one by one.
    std::optional<RowId> m_cachedRow;
    uint64_t m_cachedEpoch = 0;
    Row m_cachedValues;
};

} // namespace ks
