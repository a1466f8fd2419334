#pragma once

#include "base/result.h"
#include "data/db/dict_filter.h"
#include "data/db/dict_structure.h"
#include "data/db/dict_types.h"
#include "data/db/engine.h"
#include "data/db/record_store.h"
#include "data/db/selection.h"

#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

/// One dictionary as scripts see it: a filter, a sort order, a current record and the fields set
/// for the next write. Private to data/db; dict_database.h states what each operation promises.
class CDictionary {
public:
    CDictionary(CEngine& engine, const CDictTableDesc& table);
    CDictionary(const CDictionary&) = delete;
    CDictionary& operator=(const CDictionary&) = delete;

    [[nodiscard]] int GetId() const { return m_table.id; }

    // dictionary_write.cpp

    Result SetFieldText(int field, std::string_view text);
    Result ResetFieldChanges();
    Result SaveRecord(WriteKind kind, AutoIncrement autoIncrement);
    Result WriteKeyedRecord();
    Result WriteFieldTexts(std::span<const FieldText> texts, bool keyedOnly);
    Result ImportRecord(std::span<const std::string_view> values, bool keyed);
    Result Delete();
    Result Clear();
    Result DeleteFiltered();
    Result SetFieldForFiltered(int field, std::string_view text);

    // dictionary_navigation.cpp

    Result MoveFirst();
    Result MoveLast();
    Result MoveBy(int step, bool wrap, int& newPosition, int& oldPosition);
    Result ResetCursor();
    Result FindByKey(std::span<const KeyValue> keys, bool respectFilter);
    Result SavePosition();
    Result RestorePosition();
    Result SetFilter(int field, std::string_view text, DictConditionKind kind, bool applyNow,
                     bool& requeried);
    Result RemoveFieldFilter(int field, bool applyNow, bool& requeried);
    Result RemoveFilters(bool applyNow, bool& requeried);
    Result ApplyFilter();
    [[nodiscard]] bool IsFiltered() const { return !m_filter.IsEmpty(); }
    Result SetSortOrder(int entry);

    // dictionary_read.cpp

    /// A negative count is the code of a failure.
    int GetRecordCount(bool recount);
    Result GetFieldValue(int field, std::string& text);
    Result ReadFieldText(int field, int position, std::string& text, QStringView format);
    Result ReadRowColumns(int position, std::span<const CTypedValue> columns, QStringList& texts);
    Result ReadRowAllFields(int position, QStringList& texts);
    Result ExportRecord(int position, std::vector<std::string>& values);
    Result ScanRecords(std::span<const int> fields, CScanMark& mark, const RecordVisitor& visit);
    Result GetColumnSum(int field, std::string& text);
    Result GetMaxValue(int field, std::string& text);

private:
    using Written = CRecordStore::Written;

    /// Empty when a negative autoincrement value kept the record from being written.
    std::optional<EngineCode> WriteChangedFields(WriteKind kind, AutoIncrement autoIncrement,
                                                 Written& written);
    /// Forgets the current record, and tells the user of a failure that has no code of its own.
    Result EndWithoutCurrent(EngineCode code, QStringView operation);

    /// RESULT_DICTIONARY_EMPTY when there is nothing to move to.
    Result LoadPositions();
    /// Selects anew when the filter has changed or `requeried` is set already.
    Result CommitFilter(bool& requeried);
    /// Keeps the current record only if it is still selected.
    Result RestoreCurrent();

    Result ReadRow(RowId row, const Row*& values);
    Result ReadRowAt(int position, const Row*& values);
    EngineCode Aggregate(std::string_view function, int field, std::string& text);

    CEngine& m_engine;
    const CDictTableDesc& m_table;
    CDictFilter m_filter;
    CSelection m_selection;
    CRecordStore m_records;

    std::vector<int> m_sortFields;
    /// May lie outside the filter, after a search that ignored it.
    std::optional<RowId> m_current;
    std::optional<RowId> m_saved;

    std::optional<int> m_autoIncrementField;
    /// By field; one that is not marked changed holds its default.
    Row m_edited;
    std::vector<bool> m_changed;
};

} // namespace ks
