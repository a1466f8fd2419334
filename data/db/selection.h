#pragma once

#include "data/db/dict_filter.h"
#include "data/db/engine.h"
#include "data/db/row_list.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ks {

/// The records that pass a dictionary's filter, in its sort order and then by ROWID.
///
/// Their count and the list of their ROWIDs are each read on first use; from then on a write moves
/// one entry. A record's position is found by bisecting the list, fetching the sort keys of the
/// probed records, so the list needs nothing but ROWIDs. An engine failure drops both.
class CSelection {
public:
    /// Where a record stood before a write, as far as what is kept needs to know.
    struct Place {
        bool passed = false;
        int position = -1;
    };

    CSelection(CEngine& engine, const CDictTableDesc& table, const CDictFilter& filter)
        : m_engine(engine), m_table(table), m_filter(filter) {}

    /// After the filter's conditions in force have changed.
    void Requery();
    void SortBy(std::vector<int> fields);
    /// After a write to any number of records.
    void Forget();

    /// `head` followed by the filter's WHERE clause, with the filter's values bound.
    [[nodiscard]] CStatement Query(const std::string& head) const;
    [[nodiscard]] CStatement OrderedQuery(const std::string& columns) const;
    /// Every column and then the ROWID of the records that sort after the given sort keys and
    /// ROWID, in order; of all records when `after` is empty. It stays valid until the filter or
    /// the sort order changes.
    [[nodiscard]] CStatement& OrderedAfter(const Row& after);
    [[nodiscard]] const std::vector<int>& GetSortFields() const { return m_sortFields; }
    /// Gives every column and then the ROWID of the first record whose fields equal
    /// parameters 1..n.
    [[nodiscard]] CStatement& Search(const std::vector<int>& fields, bool respectFilter);

    [[nodiscard]] EngineCode Count(int& count, bool inLists);
    /// False for a record that the filter excludes, and after a failure.
    [[nodiscard]] bool Passes(RowId row);
    [[nodiscard]] EngineCode Contains(RowId row, bool& contained);

    /// Must have succeeded before Size, At, Visit or PositionOf is called.
    [[nodiscard]] EngineCode Load();
    [[nodiscard]] int Size() const { return m_rows->Size(); }
    [[nodiscard]] RowId At(int position) const { return m_rows->At(position); }
    /// At, for a record whose position is likely to be asked next.
    [[nodiscard]] RowId Visit(int position);
    /// -1 for a record outside the selection.
    [[nodiscard]] EngineCode PositionOf(RowId row, int& position);

    /// Called before the write whose outcome one of the functions below is then told.
    [[nodiscard]] Place PlaceOf(RowId row);
    void OnDeleted(const Place& place);
    /// These two answer whether the record passes the filter now.
    bool OnInserted(RowId row);
    bool OnUpdated(const Place& place, RowId row, std::span<const int> fields);

private:
    [[nodiscard]] CStatement Compose(std::string sql, const std::string& condition,
                                     const SqlCondition& filter, const std::string& tail) const;
    [[nodiscard]] std::string OrderClause() const;
    [[nodiscard]] std::string FollowingCondition(const std::vector<bool>& nulls) const;
    void ForgetScans();
    void DropIfStale();
    void Add(RowId row);
    [[nodiscard]] EngineCode ReadSortKeys(RowId row, Row& keys);
    [[nodiscard]] EngineCode LowerBound(RowId row, int& position);

    CEngine& m_engine;
    const CDictTableDesc& m_table;
    const CDictFilter& m_filter;
    SqlCondition m_condition;
    std::vector<int> m_sortFields;

    uint64_t m_epoch = 0;
    /// Known whenever the list is.
    std::optional<int> m_count;
    std::optional<CRowList> m_rows;
    /// Where the record that was last moved to or written probably stands.
    int m_hint = 0;

    CStatement m_contains;
    CStatement m_sortKeys;
    /// Without and with the filter, by the fields searched.
    std::map<std::vector<int>, CStatement> m_searches[2];
    /// By which of the sort keys they follow are NULL.
    std::map<std::vector<bool>, CStatement> m_following;
    CStatement m_fromStart;
};

} // namespace ks
