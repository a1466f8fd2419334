#pragma once

#include "base/result.h"
#include "data/db/dict_structure.h"
#include "data/db/engine.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// How dictionaries lie in the database file. Private to data/db.
namespace ks {

[[nodiscard]] std::string TableName(const CDictTableDesc& table);
[[nodiscard]] std::string ColumnName(int field);
/// The columns of the fields, each followed by `suffix`: "F0 = ? AND F2 = ?".
[[nodiscard]] std::string JoinColumns(std::span<const int> fields, std::string_view suffix,
                                      std::string_view separator);
[[nodiscard]] std::vector<int> KeyFields(const CDictTableDesc& table);

/// Refuses what no file could hold.
[[nodiscard]] Result CheckStructure(const CDictStructure& structure);

/// Builds the table of every dictionary that differs from its stored descriptor and stores the new
/// descriptors, all in one transaction, which after a failure is left for the caller to close.
/// Writes nothing when nothing has changed.
[[nodiscard]] EngineCode BuildTables(CEngine& engine, const CDictStructure& structure);

} // namespace ks
