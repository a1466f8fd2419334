#pragma once

#include "base/result.h"
#include "data/db/dict_structure.h"
#include "data/db/dict_types.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class CDictionary;
class CDictStatement;
class CEngine;

/// Counts filtered records with IN lists in place of chains of OR. The count is the same.
void SetOptimizeRecordCount(bool on);

/// The dictionaries of a running configuration, kept in "data.ksdb".
///
/// - A dictionary is named by its id; GetDictionaryIdAt turns a list position into one. Operations
///   on a dictionary answer RESULT_DATABASE_NOT_INITIALIZED until Open has succeeded, and
///   RESULT_NO_SUCH_DICTIONARY or RESULT_NO_SUCH_FIELD for a wrong number.
/// - A record's position is its index among the records that pass the filter, in the sort order.
///   Counts and positions are right after every write, whichever way it was made: there is no
///   cursor to close, refresh or reposition.
/// - Byte texts are Windows-1251.
/// - A write outside a transaction that answered RESULT_OK survives a power cut. Engine failures
///   come back as RESULT_NOT_UNIQUE, RESULT_NO_FREE_SPACE, RESULT_CANNOT_OPEN_DATABASE,
///   RESULT_TABLE_LOCKED or RESULT_FATAL_DATABASE_ERROR.
/// - After Open any thread may call. In a CLockedDatabase every operation that returns a Result or
///   a count may answer RESULT_DATABASE_LOCKED, except those marked "never refused", which wait for
///   the running call instead.
class CDictDatabase {
public:
    static constexpr int kMaxDictionaries = 32;

    CDictDatabase();
    CDictDatabase(const CDictDatabase&) = delete;
    CDictDatabase& operator=(const CDictDatabase&) = delete;
    virtual ~CDictDatabase();

    // Opening and structure; never refused.

    /// Opens or creates the file in an existing folder. A dictionary whose definition has changed
    /// is built anew, empty. After a failure the file is as it was and the database is closed.
    [[nodiscard]] Result Open(DatabaseSink sink, QStringView folder,
                              const CDictStructure& structure);
    /// Deletes the file of a closed database and its journal; a missing file is no failure, but a
    /// missing folder is.
    [[nodiscard]] static Result RemoveFiles(QStringView folder);
    /// Whether a storage card that went away is waited for, up to 20 seconds. Process-wide.
    static void SetRecoveryMode(bool on);

    /// Names, fields, widths and flags of the dictionaries; empty until Open has succeeded.
    [[nodiscard]] const CDictStructure& GetStructure() const { return m_structure; }
    [[nodiscard]] int GetDictionaryCount() const { return m_structure.GetTableCount(); }
    /// -1 when there is none. Only the low 8 bits of a position count.
    [[nodiscard]] int GetDictionaryIdAt(int position) const;
    /// 0 for an unknown dictionary.
    [[nodiscard]] int GetFieldCount(int id) const;
    /// Null for an unknown dictionary or field.
    [[nodiscard]] const CDictFieldDesc* GetFieldInfo(int id, int field) const;

    // Writing. WriteRecord, DeleteRecord, Clear, DeleteFiltered and SetFieldForFiltered count a
    // change unless they answer an error.

    /// Sets a field for the next write and marks it changed; a text is cut to the field's length.
    /// RESULT_INVALID_VALUE leaves the field as it was.
    [[nodiscard]] Result SetFieldText(int id, int field, std::string_view text);
    [[nodiscard]] Result ResetFieldChanges(int id);
    /// Writes the changed fields (the others of a new record are empty or 0) and unmarks them. The
    /// record becomes current if it passes the filter; after an engine failure none is current.
    [[nodiscard]] Result WriteRecord(int id, WriteKind kind,
                                     AutoIncrement autoIncrement = AutoIncrement::ByEngine);
    /// Deletes the current record; the next one, or else the previous one, becomes current.
    [[nodiscard]] Result DeleteRecord(int id);
    /// Deletes every record, whatever the filter.
    [[nodiscard]] Result Clear(int id);
    /// Does nothing without a filter.
    [[nodiscard]] Result DeleteFiltered(int id);
    /// Sets the field, uncut, in every record that passes the filter. Never refused.
    [[nodiscard]] Result SetFieldForFiltered(int id, int field, std::string_view text);

    // The current record.

    /// RESULT_DICTIONARY_EMPTY when no record passes the filter.
    [[nodiscard]] Result MoveFirst(int id);
    [[nodiscard]] Result MoveLast(int id);
    /// Stops at the ends, or with `wrap` goes on from the other one; without a current record +1
    /// is the first and -1 the last. Step 0 only asks the position, and answers
    /// RESULT_NO_CURRENT_RECORD without one. A position that does not exist is -1.
    [[nodiscard]] Result MoveBy(int id, int step, int& newPosition, bool wrap = false,
                                int* oldPosition = nullptr);
    /// No record is current.
    [[nodiscard]] Result ResetCursor(int id);
    /// Makes the first match in the sort order current. RESULT_NO_MORE_RECORDS, and no current
    /// record, when there is none; RESULT_INVALID_SEARCH_STRUCT for an unknown field.
    [[nodiscard]] Result FindByKey(int id, std::span<const KeyValue> keys, bool respectFilter);
    /// Remember which record is current, and make it current again.
    [[nodiscard]] Result SavePosition(int id);
    [[nodiscard]] Result RestorePosition(int id);

    // Reading. RESULT_NO_CURRENT_RECORD also means a position out of range.

    /// The records that pass the filter. -1 for a closed database or an unknown dictionary; any
    /// other negative count is the code of a failure.
    [[nodiscard]] int GetRecordCount(int id, bool recount = false);
    /// A field of the current record; a real has as many digits as it needs.
    [[nodiscard]] Result GetFieldValue(int id, int field, std::string& text);
    /// A field of the record at a position; a real has the field's decimals.
    [[nodiscard]] Result ReadFieldText(int id, int field, int record, std::string& text,
                                       QStringView format = {});
    /// Never refused. A column whose field does not exist shows a text that says so.
    [[nodiscard]] Result ReadRowColumns(int id, int record, std::span<const CTypedValue> columns,
                                        QStringList& texts);
    /// Never refused.
    [[nodiscard]] Result ReadRowAllFields(int id, int record, QStringList& texts);
    /// The fast way to export, a block in each call: visits the records after the mark in order of
    /// position, with the listed fields as ReadFieldText gives them (-1 lists an empty text), until
    /// the visitor answers ScanStep::Full or the records run out. The mark moves past each record
    /// taken. The visitor must not use the database; between calls anyone may, and a record
    /// written meanwhile is visited when it sorts after the mark. The filter and the sort order
    /// must stay as they are for the whole scan.
    [[nodiscard]] Result ScanRecords(int id, std::span<const int> fields, CScanMark& mark,
                                     const RecordVisitor& visit);
    /// Over the records that pass the filter. RESULT_INVALID_FIELD_TYPE for a text field.
    [[nodiscard]] Result GetColumnSum(int id, int field, std::string& text);
    /// Over the records that pass the filter. Never refused.
    [[nodiscard]] Result GetMaxValue(int id, int field, std::string& text);

    // Filters and sort order. Without `applyNow` a change waits for the next call that applies.
    // `requeried` tells whether the records were selected anew; then the current record stays if it
    // still passes, and otherwise SetFilter and RemoveFieldFilter answer RESULT_NO_CURRENT_RECORD.

    /// Adds a condition on a key or sorted field. A field's conditions are joined by OR, but by AND
    /// before a not-equal one; the fields are joined by AND.
    [[nodiscard]] Result SetFilter(int id, int field, std::string_view value,
                                   DictConditionKind kind, bool applyNow, bool& requeried);
    [[nodiscard]] Result RemoveFieldFilter(int id, int field, bool applyNow, bool& requeried);
    [[nodiscard]] Result RemoveFilters(int id, bool applyNow, bool& requeried);
    [[nodiscard]] Result ApplyFilter(int id);
    [[nodiscard]] Result IsFiltered(int id, bool& filtered);
    /// Adds a field or SORT_BY_KEY as the next sort key; SORT_NONE starts over.
    [[nodiscard]] Result SetSortOrder(int id, int entry);

    // Bulk work. A transaction spans all dictionaries.

    /// Does nothing when refused or inside a transaction.
    void BeginTransaction();
    /// RESULT_OK when all that was written since BeginTransaction is stored, also when nothing was
    /// begun. After a failure the transaction is rolled back.
    [[nodiscard]] Result CommitTransaction();
    /// Never refused.
    [[nodiscard]] bool IsInTransaction();
    /// Adds or edits by key from the changed fields, as WriteRecord does with AutoIncrement::AsSet,
    /// but keeps the current record, counts no change and shows no message. Never refused.
    [[nodiscard]] Result WriteKeyedRecord(int id);
    /// One line of an import in one call: ResetFieldChanges, SetFieldText for each text in turn,
    /// then WriteKeyedRecord, or, when `keyedOnly` is false, WriteRecord with WriteKind::AddOrEdit
    /// and AutoIncrement::AsSet. The first failure ends it, and nothing is written then.
    [[nodiscard]] Result WriteFieldTexts(int id, std::span<const FieldText> texts, bool keyedOnly);
    /// A statement of the caller's own, see dict_statement.h. It must not outlive the database.
    [[nodiscard]] Result Prepare(std::unique_ptr<CDictStatement>& statement, std::string_view sql);

    // For the PC exchange, which names dictionaries by list position. None counts a change.
    // In the transfer form a text is its bytes, at most Width() and without a terminator; a number
    // is exactly Width() bytes, little-endian.

    /// 0 for a closed database or an unknown dictionary, negative for a failure. Never refused.
    [[nodiscard]] int GetRecordCountAt(int position);
    [[nodiscard]] Result ClearAt(int position);
    /// Every field of a record in the transfer form. Records may be asked for in any order.
    [[nodiscard]] Result ExportRecordAt(int position, int record, std::vector<std::string>& values);
    /// Adds a record from one value for each field; a text ends at a zero byte or the field's
    /// width. With `keyed`, a record that has the same key fields is updated instead.
    [[nodiscard]] Result ImportRecordAt(int position, std::span<const std::string_view> values,
                                        bool keyed);

    // Auto-save; never refused.

    /// Every write is stored at once, so saving only starts the count of changes again.
    [[nodiscard]] Result AutoSave();
    [[nodiscard]] bool IsAutoSaveDue() const;
    /// 0 switches auto-save off.
    void SetAutoSaveThreshold(int threshold) { m_autoSaveThreshold = threshold; }
    [[nodiscard]] int GetAutoSaveThreshold() const { return m_autoSaveThreshold; }
    [[nodiscard]] int GetChangeCount() const { return m_changeCount; }
    void ResetChangeCount() { m_changeCount = 0; }
    /// Suspensions nest; no change is counted during one.
    void SuspendAutoSave() { ++m_suspendCount; }
    void ResumeAutoSave();
    void ResetAutoSaveSuspend() { m_suspendCount = 0; }

protected:
    /// Around every operation that can be refused; false refuses it.
    [[nodiscard]] virtual bool EnterCall() { return true; }
    virtual void LeaveCall() {}

private:
    friend class CDictStatement;
    class CCall;
    enum class Access { Refusable, Always };

    /// Runs an operation of CDictionary, once the call is admitted and the dictionary found.
    template <Access access = Access::Refusable, typename Operation, typename... Arguments>
    Result Forward(int id, Operation operation, Arguments&&... arguments);
    Result CountChange(Result result);
    [[nodiscard]] bool IsAutoSaveEnabled() const;

    /// Keeps the engine and the dictionaries to one thread at a time.
    std::recursive_mutex m_mutex;
    CDictStructure m_structure;
    std::unique_ptr<CEngine> m_engine;
    std::vector<std::unique_ptr<CDictionary>> m_dictionaries;
    std::atomic<int> m_changeCount = 0;
    std::atomic<int> m_suspendCount = 0;
    std::atomic<int> m_autoSaveThreshold = 0;
};

} // namespace ks
