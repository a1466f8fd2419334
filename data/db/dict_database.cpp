#include "data/db/dict_database.h"

#include "base/paths.h"
#include "data/db/database_call.h"
#include "data/db/dict_schema.h"
#include "data/db/dict_statement.h"
#include "data/db/dictionary.h"
#include "data/db/engine.h"
#include "data/db/engine_files.h"
#include "platform/files.h"
#include "platform/terminal.h"

#include <functional>

namespace ks {
namespace {

constexpr QStringView kFileName = u"data.ksdb";
constexpr QStringView kJournalName = u"data.ksdb-journal";

Result ToOpenResult(EngineCode code) {
    return code == SQLITE_CANTOPEN || code == SQLITE_FULL ? ToResult(code)
                                                          : RESULT_DATABASE_FILE_ERROR;
}

bool MeansNoDictionary(Result result) {
    return result == RESULT_DATABASE_NOT_INITIALIZED || result == RESULT_NO_SUCH_DICTIONARY;
}

} // namespace

template <CDictDatabase::Access access, typename Operation, typename... Arguments>
Result CDictDatabase::Forward(int id, Operation operation, Arguments&&... arguments) {
    const CCall call(*this, access);
    if (const Result refusal = call.Refusal())
        return refusal;
    for (const auto& dictionary : m_dictionaries) {
        if (dictionary->GetId() == id)
            return std::invoke(operation, *dictionary, std::forward<Arguments>(arguments)...);
    }
    return RESULT_NO_SUCH_DICTIONARY;
}

CDictDatabase::CDictDatabase() = default;
CDictDatabase::~CDictDatabase() = default;

Result CDictDatabase::Open(DatabaseSink sink, QStringView folder, const CDictStructure& structure) {
    const std::lock_guard lock(m_mutex);
    CDictStructure wanted = structure; // which may be our own
    m_dictionaries.clear();
    m_engine.reset();
    m_structure = {};

    auto engine = std::make_unique<CEngine>(std::move(sink));
    if (const EngineCode code = engine->Open(platform::ToHostPath(JoinPath(folder, kFileName))))
        return ToOpenResult(code);
    if (const Result result = CheckStructure(wanted))
        return result;
    if (const EngineCode code = BuildTables(*engine, wanted))
        return ToOpenResult(code);

    m_structure = std::move(wanted);
    m_engine = std::move(engine);
    for (const CDictTableDesc& table : m_structure.tables)
        m_dictionaries.push_back(std::make_unique<CDictionary>(*m_engine, table));
    return RESULT_OK;
}

Result CDictDatabase::RemoveFiles(QStringView folder) {
    // The journal goes last: a database that stays may need it.
    for (const QStringView name : {kFileName, kJournalName}) {
        const SystemError error = platform::RemoveFile(JoinPath(folder, name));
        // A folder that is not there is a wrong path, which the user must hear of.
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
            return error;
    }
    return RESULT_OK;
}

void CDictDatabase::SetRecoveryMode(bool on) {
    SetStorageRecovery(on);
}

int CDictDatabase::GetDictionaryIdAt(int position) const {
    const CDictTableDesc* table = m_structure.GetTable(static_cast<uint8_t>(position));
    return table ? table->id : -1;
}

int CDictDatabase::GetFieldCount(int id) const {
    const CDictTableDesc* table = m_structure.FindTableById(id);
    return table ? table->GetFieldCount() : 0;
}

const CDictFieldDesc* CDictDatabase::GetFieldInfo(int id, int field) const {
    const CDictTableDesc* table = m_structure.FindTableById(id);
    return table ? table->GetField(field) : nullptr;
}

Result CDictDatabase::SetFieldText(int id, int field, std::string_view text) {
    return Forward(id, &CDictionary::SetFieldText, field, text);
}

Result CDictDatabase::ResetFieldChanges(int id) {
    return Forward(id, &CDictionary::ResetFieldChanges);
}

Result CDictDatabase::WriteRecord(int id, WriteKind kind, AutoIncrement autoIncrement) {
    return CountChange(Forward(id, &CDictionary::SaveRecord, kind, autoIncrement));
}

Result CDictDatabase::DeleteRecord(int id) {
    return CountChange(Forward(id, &CDictionary::Delete));
}

Result CDictDatabase::Clear(int id) {
    return CountChange(Forward(id, &CDictionary::Clear));
}

Result CDictDatabase::DeleteFiltered(int id) {
    return CountChange(Forward(id, &CDictionary::DeleteFiltered));
}

Result CDictDatabase::SetFieldForFiltered(int id, int field, std::string_view text) {
    return CountChange(Forward<Access::Always>(id, &CDictionary::SetFieldForFiltered, field, text));
}

Result CDictDatabase::MoveFirst(int id) {
    return Forward(id, &CDictionary::MoveFirst);
}

Result CDictDatabase::MoveLast(int id) {
    return Forward(id, &CDictionary::MoveLast);
}

Result CDictDatabase::MoveBy(int id, int step, int& newPosition, bool wrap, int* oldPosition) {
    int unasked = 0;
    int& from = oldPosition ? *oldPosition : unasked;
    newPosition = from = -1;
    return Forward(id, &CDictionary::MoveBy, step, wrap, newPosition, from);
}

Result CDictDatabase::ResetCursor(int id) {
    return Forward(id, &CDictionary::ResetCursor);
}

Result CDictDatabase::FindByKey(int id, std::span<const KeyValue> keys, bool respectFilter) {
    return Forward(id, &CDictionary::FindByKey, keys, respectFilter);
}

Result CDictDatabase::SavePosition(int id) {
    return Forward(id, &CDictionary::SavePosition);
}

Result CDictDatabase::RestorePosition(int id) {
    return Forward(id, &CDictionary::RestorePosition);
}

int CDictDatabase::GetRecordCount(int id, bool recount) {
    const int count = Forward(id, &CDictionary::GetRecordCount, recount);
    return MeansNoDictionary(count) ? -1 : count;
}

Result CDictDatabase::GetFieldValue(int id, int field, std::string& text) {
    text.clear();
    return Forward(id, &CDictionary::GetFieldValue, field, text);
}

Result CDictDatabase::ReadFieldText(int id, int field, int record, std::string& text,
                                    QStringView format) {
    text.clear();
    return Forward(id, &CDictionary::ReadFieldText, field, record, text, format);
}

Result CDictDatabase::ReadRowColumns(int id, int record, std::span<const CTypedValue> columns,
                                     QStringList& texts) {
    return Forward<Access::Always>(id, &CDictionary::ReadRowColumns, record, columns, texts);
}

Result CDictDatabase::ReadRowAllFields(int id, int record, QStringList& texts) {
    return Forward<Access::Always>(id, &CDictionary::ReadRowAllFields, record, texts);
}

Result CDictDatabase::ScanRecords(int id, std::span<const int> fields, CScanMark& mark,
                                  const RecordVisitor& visit) {
    return Forward(id, &CDictionary::ScanRecords, fields, mark, visit);
}

Result CDictDatabase::GetColumnSum(int id, int field, std::string& text) {
    return Forward(id, &CDictionary::GetColumnSum, field, text);
}

Result CDictDatabase::GetMaxValue(int id, int field, std::string& text) {
    return Forward<Access::Always>(id, &CDictionary::GetMaxValue, field, text);
}

Result CDictDatabase::SetFilter(int id, int field, std::string_view value, DictConditionKind kind,
                                bool applyNow, bool& requeried) {
    requeried = false;
    return Forward(id, &CDictionary::SetFilter, field, value, kind, applyNow, requeried);
}

Result CDictDatabase::RemoveFieldFilter(int id, int field, bool applyNow, bool& requeried) {
    requeried = false;
    return Forward(id, &CDictionary::RemoveFieldFilter, field, applyNow, requeried);
}

Result CDictDatabase::RemoveFilters(int id, bool applyNow, bool& requeried) {
    requeried = false;
    return Forward(id, &CDictionary::RemoveFilters, applyNow, requeried);
}

Result CDictDatabase::ApplyFilter(int id) {
    return Forward(id, &CDictionary::ApplyFilter);
}

Result CDictDatabase::IsFiltered(int id, bool& filtered) {
    return Forward(id, [&](const CDictionary& dictionary) {
        filtered = dictionary.IsFiltered();
        return RESULT_OK;
    });
}

Result CDictDatabase::SetSortOrder(int id, int entry) {
    return Forward(id, &CDictionary::SetSortOrder, entry);
}

void CDictDatabase::BeginTransaction() {
    const CCall call(*this, Access::Refusable);
    // After a failure each write is stored on its own, which is slow but loses nothing.
    if (call.Refusal() == RESULT_OK)
        (void)m_engine->Begin();
}

Result CDictDatabase::CommitTransaction() {
    const CCall call(*this, Access::Refusable);
    if (const Result refusal = call.Refusal())
        return refusal == RESULT_DATABASE_LOCKED ? refusal : RESULT_OK;
    return ToResult(m_engine->Commit());
}

bool CDictDatabase::IsInTransaction() {
    const CCall call(*this, Access::Always);
    return call.Refusal() == RESULT_OK && m_engine->IsInTransaction();
}

Result CDictDatabase::WriteKeyedRecord(int id) {
    return Forward<Access::Always>(id, &CDictionary::WriteKeyedRecord);
}

Result CDictDatabase::WriteFieldTexts(int id, std::span<const FieldText> texts, bool keyedOnly) {
    const Result result = Forward(id, &CDictionary::WriteFieldTexts, texts, keyedOnly);
    return keyedOnly ? result : CountChange(result);
}

Result CDictDatabase::Prepare(std::unique_ptr<CDictStatement>& statement, std::string_view sql) {
    statement.reset();
    const CCall call(*this, Access::Refusable);
    if (const Result refusal = call.Refusal())
        return refusal;
    auto prepared = std::make_unique<CStatement>(*m_engine, sql);
    if (!prepared->IsReady())
        return ToResult(prepared->Error());
    statement.reset(new CDictStatement(*this, std::move(prepared)));
    return RESULT_OK;
}

int CDictDatabase::GetRecordCountAt(int position) {
    const int count =
        Forward<Access::Always>(GetDictionaryIdAt(position), &CDictionary::GetRecordCount, false);
    return MeansNoDictionary(count) ? 0 : count;
}

Result CDictDatabase::ClearAt(int position) {
    return Forward(GetDictionaryIdAt(position), &CDictionary::Clear);
}

Result CDictDatabase::ExportRecordAt(int position, int record, std::vector<std::string>& values) {
    return Forward(GetDictionaryIdAt(position), &CDictionary::ExportRecord, record, values);
}

Result CDictDatabase::ImportRecordAt(int position, std::span<const std::string_view> values,
                                     bool keyed) {
    return Forward(GetDictionaryIdAt(position), &CDictionary::ImportRecord, values, keyed);
}

Result CDictDatabase::AutoSave() {
    ResetChangeCount();
    return RESULT_OK;
}

bool CDictDatabase::IsAutoSaveEnabled() const {
    return m_suspendCount == 0 && m_autoSaveThreshold > 0;
}

bool CDictDatabase::IsAutoSaveDue() const {
    return IsAutoSaveEnabled() && m_changeCount >= m_autoSaveThreshold;
}

void CDictDatabase::ResumeAutoSave() {
    int count = m_suspendCount;
    while (count > 0 && !m_suspendCount.compare_exchange_weak(count, count - 1)) {
    }
}

Result CDictDatabase::CountChange(Result result) {
    if (!IsErrorResult(result) && IsAutoSaveEnabled())
        ++m_changeCount;
    return result;
}

} // namespace ks
