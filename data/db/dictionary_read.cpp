#include "data/db/dictionary.h"

#include "base/code_pages.h"
#include "base/format.h"
#include "base/translate.h"
#include "data/db/dict_database.h"
#include "data/db/dict_schema.h"

#include <atomic>

namespace ks {
namespace {

std::atomic<bool> optimizeRecordCount = false;

QString CountFailureText(EngineCode code) {
    switch (ToResult(code)) {
    case RESULT_NO_FREE_SPACE:
        return QStringLiteral("CalcRecordsNum: Не могу отрыть базу, недостаточно свободно места");
    case RESULT_CANNOT_OPEN_DATABASE:
        return QStringLiteral(
            "CalcRecordsNum: Не могу отрыть базу, возможно, недостаточно свободного места");
    case RESULT_NOT_UNIQUE: return QStringLiteral("CalcRecordsNum: Нарушена уникальность данных");
    case RESULT_TABLE_LOCKED:
        return QStringLiteral("CalcRecordsNum: Справочник заблокирован, возможно, открыт запрос");
    default: return Format(u"CalcRecordsNum: Ошибка при выполнении SQL запроса: %i", code);
    }
}

} // namespace

void SetOptimizeRecordCount(bool on) {
    optimizeRecordCount = on;
}

int CDictionary::GetRecordCount(bool recount) {
    if (recount)
        m_selection.Forget();
    int count = 0;
    if (const EngineCode code = m_selection.Count(count, optimizeRecordCount)) {
        m_engine.ShowMessage(CountFailureText(code));
        return ToResult(code);
    }
    return count;
}

Result CDictionary::ReadRow(RowId row, const Row*& values) {
    if (const EngineCode code = m_records.Read(row, values))
        return ToResult(code);
    return values->empty() ? RESULT_NO_CURRENT_RECORD : RESULT_OK;
}

Result CDictionary::ReadRowAt(int position, const Row*& values) {
    if (const EngineCode code = m_selection.Load())
        return ToResult(code);
    if (position < 0 || position >= m_selection.Size())
        return RESULT_NO_CURRENT_RECORD;
    return ReadRow(m_selection.At(position), values);
}

Result CDictionary::GetFieldValue(int field, std::string& text) {
    const CDictFieldDesc* desc = m_table.GetField(field);
    if (!desc)
        return RESULT_NO_SUCH_FIELD;
    const Row* row = nullptr;
    if (const Result result = m_current ? ReadRow(*m_current, row) : RESULT_NO_CURRENT_RECORD)
        return result;
    text = desc->IsReal() ? AsText((*row)[field]) : DefaultText(*desc, (*row)[field]);
    return RESULT_OK;
}

Result CDictionary::ReadFieldText(int field, int position, std::string& text, QStringView format) {
    const CDictFieldDesc* desc = m_table.GetField(field);
    if (!desc)
        return RESULT_NO_SUCH_FIELD;
    const Row* row = nullptr;
    if (const Result result = ReadRowAt(position, row))
        return result;
    text = format.isEmpty() ? DefaultText(*desc, (*row)[field])
                            : WideToAnsi(FormattedText(*desc, (*row)[field], format));
    return RESULT_OK;
}

Result CDictionary::ReadRowColumns(int position, std::span<const CTypedValue> columns,
                                   QStringList& texts) {
    const Row* row = nullptr;
    if (const Result result = ReadRowAt(position, row))
        return result;
    texts.clear();
    for (const auto& [field, format] : columns) {
        const CDictFieldDesc* desc = m_table.GetField(field);
        texts +=
            desc ? FormattedText(*desc, (*row)[field], format) : Translate(u"Нет поля в справ.");
    }
    return RESULT_OK;
}

Result CDictionary::ReadRowAllFields(int position, QStringList& texts) {
    std::vector<CTypedValue> columns;
    columns.reserve(m_table.GetFieldCount());
    for (int field = 0; field < m_table.GetFieldCount(); ++field)
        columns.push_back({field, {}});
    return ReadRowColumns(position, columns, texts);
}

Result CDictionary::ExportRecord(int position, std::vector<std::string>& values) {
    const Row* row = nullptr;
    if (const Result result = ReadRowAt(position, row))
        return result;
    values.resize(m_table.fields.size());
    for (size_t field = 0; field < values.size(); ++field)
        values[field] = ToTransferForm(m_table.fields[field], (*row)[field]);
    return RESULT_OK;
}

Result CDictionary::ScanRecords(std::span<const int> fields, CScanMark& mark,
                                const RecordVisitor& visit) {
    for (const int field : fields) {
        if (field != -1 && !m_table.GetField(field))
            return RESULT_NO_SUCH_FIELD;
    }
    if (mark.m_atEnd)
        return RESULT_OK;
    const std::vector<int>& sortFields = m_selection.GetSortFields();
    if (!mark.m_after.empty() && mark.m_after.size() != sortFields.size() + 1)
        return RESULT_FATAL_DATABASE_ERROR;
    std::vector<std::string> texts(fields.size());
    bool full = false;
    // The query gives every field and then the ROWID.
    const EngineCode code = m_selection.OrderedAfter(mark.m_after).ForEachRow([&](const Row& row) {
        for (size_t column = 0; column < fields.size(); ++column) {
            if (const int field = fields[column]; field != -1)
                texts[column] = DefaultText(m_table.fields[field], row[field]);
        }
        if (visit(texts) == ScanStep::Full) {
            full = true;
            return false;
        }
        mark.m_after.resize(sortFields.size() + 1);
        for (size_t key = 0; key < sortFields.size(); ++key)
            mark.m_after[key] = row[sortFields[key]];
        mark.m_after.back() = row.back();
        return true;
    });
    if (code != SQLITE_OK)
        return ToResult(code);
    mark.m_atEnd = !full;
    return RESULT_OK;
}

EngineCode CDictionary::Aggregate(std::string_view function, int field, std::string& text) {
    const CDictFieldDesc& desc = m_table.fields[field];
    const std::string head =
        FormatA("SELECT IFNULL(%s(%s), %s) FROM %s", function, ColumnName(field),
                desc.type == DictFieldType::Text ? "''" : "0", TableName(m_table));
    Row row;
    const EngineCode code = m_selection.Query(head).ReadFirst(row);
    if (code == SQLITE_OK)
        text = DefaultText(desc, row[0]);
    return code;
}

Result CDictionary::GetColumnSum(int field, std::string& text) {
    if (!m_table.GetField(field))
        return RESULT_NO_SUCH_FIELD;
    if (m_table.fields[field].type == DictFieldType::Text)
        return RESULT_INVALID_FIELD_TYPE;
    if (const EngineCode code = Aggregate("SUM", field, text)) {
        m_engine.ShowMessage(Format(u"GetColumnSum: Ошибка при выполнении SQL запроса: %i\n%s",
                                    code, m_engine.LastMessage()));
        return RESULT_FATAL_DATABASE_ERROR;
    }
    return RESULT_OK;
}

Result CDictionary::GetMaxValue(int field, std::string& text) {
    if (!m_table.GetField(field))
        return RESULT_NO_SUCH_FIELD;
    return Aggregate("MAX", field, text) == SQLITE_OK ? RESULT_OK : RESULT_FATAL_DATABASE_ERROR;
}

} // namespace ks
