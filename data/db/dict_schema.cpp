#include "data/db/dict_schema.h"

#include "base/format.h"
#include "data/db/dict_database.h"

#include <algorithm>
#include <numeric>

namespace ks {
namespace {

std::string ColumnType(const CDictFieldDesc& field) {
    if (field.type == DictFieldType::AutoIncrement)
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    if (field.IsInteger())
        return "INT";
    if (field.IsReal() || field.type == DictFieldType::DateTime)
        return "REAL";
    return FormatA("TEXT(%i)", field.length);
}

/// The statements that replace a dictionary's table by an empty one.
std::vector<std::string> BuildScript(const CDictTableDesc& table) {
    const std::string name = TableName(table);
    std::string columns;
    for (int field = 0; field < table.GetFieldCount(); ++field)
        columns += FormatA("%s F%i %s", field ? "," : "", field, ColumnType(table.fields[field]));
    std::vector<std::string> script = {"DROP TABLE IF EXISTS " + name,
                                       FormatA("CREATE TABLE %s(%s);", name, columns)};

    if (const std::vector<int> keys = KeyFields(table); !keys.empty())
        script.push_back(FormatA("CREATE UNIQUE INDEX unique_index%i ON %s( %s );", table.id, name,
                                 JoinColumns(keys, "", ", ")));
    for (int field = 0; field < table.GetFieldCount(); ++field) {
        const CDictFieldDesc& desc = table.fields[field];
        if (desc.IsSorted() && desc.type != DictFieldType::AutoIncrement)
            script.push_back(FormatA("CREATE INDEX sort_index%i_%i ON %s( F%i );", table.id, field,
                                     name, field));
    }
    for (size_t number = 0; number < table.indexes.size(); ++number) {
        const std::vector<int> fields(table.indexes[number].fields.begin(),
                                      table.indexes[number].fields.end());
        if (!fields.empty() && std::ranges::max(fields) < table.GetFieldCount())
            script.push_back(FormatA("CREATE INDEX comined_sort_index%i_%i ON %s(%s)", table.id,
                                     number, name, JoinColumns(fields, "", ", ")));
    }
    return script;
}

EngineCode ExecuteAll(CEngine& engine, const std::vector<std::string>& script) {
    for (const std::string& sql : script) {
        if (const EngineCode code = engine.Execute(sql))
            return code;
    }
    return SQLITE_OK;
}

/// The records of "data_table" as they stand; none when the file has no such table.
EngineCode LoadStructure(CEngine& engine, std::vector<std::string>& records) {
    Row probe;
    const EngineCode code = CStatement(engine, "SELECT name FROM sqlite_master "
                                               "WHERE type = 'table' AND name = 'data_table'")
                                .ReadFirst(probe);
    if (code != SQLITE_OK || probe.empty())
        return code;
    return CStatement(engine, "SELECT dbstruct FROM data_table").ForEachRow([&](const Row& row) {
        records.push_back(AsText(row[0]));
        return true;
    });
}

EngineCode SaveStructure(CEngine& engine, const std::vector<std::string>& records) {
    if (const EngineCode code = ExecuteAll(
            engine, {"DROP TABLE IF EXISTS data_table", "CREATE TABLE data_table(dbstruct BLOB);"}))
        return code;
    CStatement insert(engine, "INSERT INTO data_table(dbstruct) VALUES (CAST(? AS BLOB))");
    for (const std::string& record : records) {
        if (const EngineCode code = insert.Bind(1, record).Run())
            return code;
    }
    return SQLITE_OK;
}

/// SQLITE_ERROR when the table or one of its columns is missing.
EngineCode ProbeTable(CEngine& engine, const CDictTableDesc& table) {
    std::vector<int> fields(table.fields.size());
    std::iota(fields.begin(), fields.end(), 0);
    return CStatement(engine,
                      "SELECT " + JoinColumns(fields, "", ", ") + " FROM " + TableName(table))
        .Error();
}

bool IsStored(const CDictTableDesc& table, const std::vector<std::string>& records) {
    return std::ranges::any_of(records, [&](const std::string& record) {
        const std::optional<CDictTableDesc> stored = CDictTableDesc::Read(record);
        return stored && stored->IsEqual(table);
    });
}

} // namespace

std::string TableName(const CDictTableDesc& table) {
    return "nvkdb" + std::to_string(table.id);
}

std::string ColumnName(int field) {
    return "F" + std::to_string(field);
}

std::string JoinColumns(std::span<const int> fields, std::string_view suffix,
                        std::string_view separator) {
    std::string text;
    for (const int field : fields)
        text.append(text.empty() ? "" : separator).append(ColumnName(field)).append(suffix);
    return text;
}

std::vector<int> KeyFields(const CDictTableDesc& table) {
    std::vector<int> keys;
    for (int field = 0; field < table.GetFieldCount(); ++field) {
        if (table.fields[field].IsKey())
            keys.push_back(field);
    }
    return keys;
}

Result CheckStructure(const CDictStructure& structure) {
    if (structure.tables.empty() || structure.GetTableCount() > CDictDatabase::kMaxDictionaries)
        return RESULT_INVALID_DATABASE_STRUCTURE;
    for (const CDictTableDesc& table : structure.tables) {
        if (table.fields.empty())
            return RESULT_DICTIONARY_WITHOUT_FIELDS;
        if (table.GetAutoIncrementCount() > 1)
            return RESULT_SECOND_AUTOINCREMENT_FIELD;
        // Two dictionaries with one id would share a table, and each build would empty it.
        if (structure.FindTableById(table.id) != &table)
            return RESULT_INVALID_DATABASE_STRUCTURE;
    }
    return RESULT_OK;
}

EngineCode BuildTables(CEngine& engine, const CDictStructure& structure) {
    std::vector<std::string> stored;
    if (const EngineCode code = LoadStructure(engine, stored))
        return code;
    if (const EngineCode code = engine.Begin())
        return code;

    std::vector<std::string> wanted;
    for (int position = 0; position < structure.GetTableCount(); ++position) {
        const CDictTableDesc& table = structure.tables[position];
        wanted.push_back(table.Write());
        if (IsStored(table, stored)) {
            const EngineCode probe = ProbeTable(engine, table);
            if (probe == SQLITE_OK)
                continue;
            if (probe != SQLITE_ERROR)
                return probe;
            engine.ReportRebuild(position);
        }
        if (const EngineCode code = ExecuteAll(engine, BuildScript(table)))
            return code;
    }
    if (wanted != stored) {
        if (const EngineCode code = SaveStructure(engine, wanted))
            return code;
    }
    return engine.Commit();
}

} // namespace ks
