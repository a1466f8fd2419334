#include "base/code_pages.h"
#include "comm/exchange/exchange_link.h"
#include "comm/exchange/pc_commands.h"
#include "data/db/locked_database.h"

#include <algorithm>
#include <optional>

namespace ks {
namespace {

constexpr Milliseconds kLongWait = 5min;
constexpr Milliseconds kFinalCommitWait = 10min;
constexpr int kBlocksPerTransaction = 100;

constexpr uint8_t CLEAR_FILTERED_ONLY = 1;
constexpr uint8_t IMPORT_CLEAR_FIRST = 1;

/// PC programs number the two integer types the other way round.
uint8_t WireType(DictFieldType type) {
    if (type == DictFieldType::Integer)
        type = DictFieldType::UnsignedInteger;
    else if (type == DictFieldType::UnsignedInteger)
        type = DictFieldType::Integer;
    return static_cast<uint8_t>(type);
}

void WriteStructure(CByteWriter& reply, const CDictTableDesc& table) {
    reply.Write<uint8_t>(static_cast<uint8_t>(table.fields.size()));
    for (const CDictFieldDesc& field : table.fields) {
        reply.Write<uint8_t>(WireType(field.type));
        reply.Write<uint16_t>(static_cast<uint16_t>(field.Width()));
        reply.Write<uint8_t>((field.IsKey() ? DICT_FIELD_KEY : 0) |
                             (field.IsSorted() ? DICT_FIELD_SORTED : 0));
        WriteTerminalString(reply, WideToAnsi(field.name));
    }
    WriteTerminalString(reply, WideToAnsi(table.name));
    for (const CDictFieldDesc& field : table.fields)
        reply.Write<int32_t>(field.hostValue1).Write<int32_t>(field.hostValue2);
}

void WriteSelectedFields(CByteWriter& reply, const CDictTableDesc& table,
                         std::string_view selection, std::span<const std::string> values) {
    for (const unsigned char number : selection) {
        if (number >= values.size())
            continue;
        if (table.fields[number].type == DictFieldType::Text)
            WriteTerminalString(reply, values[number]);
        else
            reply.WriteBytes(values[number]);
    }
}

/// The values of all records in a row; empty unless the request holds them all.
std::optional<std::vector<std::string_view>> ReadRecords(CByteReader& request, uint32_t count,
                                                         const CDictTableDesc& table) {
    // Records of no bytes must not let a short frame announce billions.
    if (count > request.Size())
        return std::nullopt;
    std::vector<std::string_view> values;
    values.reserve(std::min(count * table.fields.size(), request.Size()));
    for (uint32_t record = 0; record < count && request.Ok(); ++record) {
        for (const CDictFieldDesc& field : table.fields) {
            values.push_back(field.type == DictFieldType::Text ? ReadPcString(request)
                                                               : request.ReadBytes(field.Width()));
        }
    }
    return request.Ok() ? std::optional(std::move(values)) : std::nullopt;
}

} // namespace

const CDictTableDesc& CPcCommands::TableAt(uint8_t position) const {
    return m_database->GetStructure().tables[position];
}

const CDictTableDesc* CPcCommands::RequireDictionary(uint8_t position) {
    const CDictTableDesc* table = m_database->GetStructure().GetTable(position);
    if (!table)
        m_link.SendReplyCode(EXCH_REPLY_ERROR);
    return table;
}

bool CPcCommands::RequireLock() {
    const bool locked = m_database->LockExclusive() == RESULT_OK;
    if (!locked)
        m_link.SendReplyCode(EXCH_REPLY_DICTIONARY_LOCKED);
    return locked;
}

void CPcCommands::OnListDictionaries(CByteReader&) {
    const auto& tables = m_database->GetStructure().tables;
    CByteWriter reply;
    reply.Write<uint8_t>(EXCH_REPLY_OK).Write<uint8_t>(static_cast<uint8_t>(tables.size()));
    for (const CDictTableDesc& table : tables)
        WriteTerminalString(reply, WideToAnsi(table.name));
    m_link.SendReply(reply.Bytes());
}

void CPcCommands::OnGetDictionaryStructure(CByteReader& request) {
    const auto position = request.Read<uint8_t>();
    if (!RequireWhole(request) || !RequireDictionary(position))
        return;
    m_link.SendWait(kLongWait);
    ResetOperation();
    const int count = m_database->GetRecordCountAt(position);
    if (count < 0)
        return m_link.SendReplyCode(DbResultToReply(count));
    CByteWriter reply;
    WriteStructure(reply.Write<uint8_t>(EXCH_REPLY_OK).Write<int32_t>(count), TableAt(position));
    m_link.SendReply(reply.Bytes());
}

void CPcCommands::OnClearDictionary(CByteReader& request) {
    const auto position = request.Read<uint8_t>();
    const auto flags = request.Read<uint8_t>();
    if (!RequireWhole(request) || !m_host.CheckPause() || !RequireDictionary(position))
        return;
    m_link.SendWait(m_options.longOperationTimeout);
    m_sink.OnEvent({EXCH_EVENT_CLEARING});
    ResetOperation();
    if (!RequireLock())
        return;
    const Result result = flags & CLEAR_FILTERED_ONLY
                              ? m_database->DeleteFiltered(TableAt(position).id)
                              : m_database->ClearAt(position);
    m_database->ForceUnlockExclusive();
    m_host.PostRefresh();
    m_sink.OnEvent({EXCH_EVENT_CLEARED});
    m_link.SendReplyCode(DbResultToReply(result));
}

void CPcCommands::OnSelectFields(CByteReader& request) {
    const auto position = request.Read<uint8_t>();
    const std::string_view selection = request.ReadBytes(request.Read<uint8_t>());
    if (!RequireWhole(request) || !RequireDictionary(position))
        return;
    m_selection = selection;
    m_link.SendReplyCode(EXCH_REPLY_OK);
}

void CPcCommands::OnExportBegin(CByteReader& request) {
    const auto position = request.Read<uint8_t>();
    if (!RequireWhole(request) || !m_host.CheckPause() || !RequireDictionary(position))
        return;
    m_link.SendWait(kLongWait);
    ResetOperation();
    if (!RequireLock())
        return;
    const int count = m_database->GetRecordCountAt(position);
    if (count <= 0)
        m_database->ForceUnlockExclusive();
    if (count < 0)
        return m_link.SendReplyCode(DbResultToReply(count));

    m_export = {position, static_cast<uint32_t>(count)};
    if (count > 0)
        m_operation = Operation::Export;
    m_sink.OnEvent(count > 0 ? ExchangeEvent{EXCH_EVENT_DATA_OUT, 0, m_export.count}
                             : ExchangeEvent::TransferEnd(EXCH_EVENT_DATA_OUT));
    m_link.SendReply(CByteWriter().Write<uint8_t>(EXCH_REPLY_OK).Write<int32_t>(count).Bytes());
}

void CPcCommands::OnExportBlock(CByteReader& request) {
    const auto first = request.Read<uint32_t>();
    const auto wanted = request.Read<uint32_t>();
    if (!RequireOperation(Operation::Export) || !RequireWhole(request))
        return;
    if (first >= m_export.count)
        return m_link.SendReplyCode(EXCH_REPLY_RECORD_OUT_OF_RANGE);

    constexpr size_t kHeadSize = sizeof(ReplyCode) + 2 * sizeof(uint32_t);
    CByteWriter records;
    size_t fitting = 0;
    uint32_t count = 0;
    std::vector<std::string> values;
    for (; count < std::min(wanted, m_export.count - first); ++count) {
        const Result result =
            m_database->ExportRecordAt(m_export.position, static_cast<int>(first + count), values);
        if (result != RESULT_OK)
            return m_link.SendReplyCode(DbResultToReply(result));
        WriteSelectedFields(records, TableAt(m_export.position), m_selection, values);
        // The first record always goes in, or the export could never get past it.
        if (count == 0 && !m_link.ReserveReply(kHeadSize + records.Size()))
            return m_link.SendReplyCode(EXCH_REPLY_ERROR);
        if (kHeadSize + records.Size() > m_link.ReplyCapacity())
            break;
        fitting = records.Size();
        m_sink.OnEvent({EXCH_EVENT_DATA_OUT, first + count, m_export.count});
    }
    CByteWriter reply;
    reply.Write<uint8_t>(EXCH_REPLY_OK).Write<uint32_t>(first).Write<uint32_t>(count);
    reply.WriteBytes(std::string_view(records.Bytes()).substr(0, fitting));
    m_link.SendReply(reply.Bytes());
}

void CPcCommands::OnExportEnd(CByteReader&) {
    // An export of no records opened no operation.
    if (m_export.count != 0) {
        if (!RequireOperation(Operation::Export))
            return;
        ResetOperation();
        m_sink.OnEvent(ExchangeEvent::TransferEnd(EXCH_EVENT_DATA_OUT));
    }
    m_link.SendReplyCode(EXCH_REPLY_OK);
}

void CPcCommands::OnImportBegin(CByteReader& request) {
    const auto position = request.Read<uint8_t>();
    const auto expected = request.Read<uint32_t>();
    const bool clearFirst = request.Read<uint8_t>() & IMPORT_CLEAR_FIRST;
    if (!RequireWhole(request) || !m_host.CheckPause() || !RequireDictionary(position))
        return;
    m_link.SendWait(m_options.longOperationTimeout);
    ResetOperation();
    if (!RequireLock())
        return;

    const CDictTableDesc& table = TableAt(position);
    ReplyCode refusal = expected == 0 ? EXCH_REPLY_ERROR : EXCH_REPLY_OK;
    if (refusal == EXCH_REPLY_OK && clearFirst &&
        table.GetKeyFieldCount() + table.GetAutoIncrementCount() > 0) {
        m_sink.OnEvent({EXCH_EVENT_CLEARING});
        refusal = DbResultToReply(m_database->ClearAt(position));
    }
    if (refusal != EXCH_REPLY_OK) {
        m_database->ForceUnlockExclusive();
        return m_link.SendReplyCode(refusal);
    }

    m_import = {position, expected, !clearFirst && table.GetKeyFieldCount() > 0};
    m_operation = Operation::Import;
    m_sink.OnEvent({EXCH_EVENT_DATA_IN, 0, expected});
    CByteWriter reply;
    reply.Write<uint8_t>(EXCH_REPLY_OK).Write<uint8_t>(0).Write<uint32_t>(0);
    m_link.SendReply(reply.Write<uint32_t>(m_link.ReceiveCapacity()).Bytes());
}

void CPcCommands::OnImportBlock(CByteReader& request) {
    if (!RequireOperation(Operation::Import))
        return;
    // The block that failed had been acknowledged already.
    if (m_import.error != EXCH_REPLY_OK)
        return AbandonImport(m_import.error);
    const auto first = request.Read<uint32_t>();
    const auto count = request.Read<uint32_t>();
    if (!request.Ok() || count == 0)
        return AbandonImport(EXCH_REPLY_ERROR);
    if (first != m_import.received) {
        CByteWriter reply;
        reply.Write<uint8_t>(EXCH_REPLY_BLOCK_MISMATCH).Write<uint32_t>(m_import.received);
        return m_link.SendReply(reply.Bytes());
    }
    const CDictTableDesc& table = TableAt(m_import.position);
    const auto values = ReadRecords(request, count, table);
    if (!values)
        return AbandonImport(EXCH_REPLY_ERROR);

    // An early acknowledgement lets the PC prepare the next block while this one is stored.
    const bool commits = m_import.blocks + 1 == kBlocksPerTransaction;
    const bool verifies = commits || m_options.hardVerify;
    verifies ? m_link.SendWait(kLongWait) : m_link.SendReplyCode(EXCH_REPLY_OK);
    if (m_import.blocks++ == 0)
        m_database->BeginTransaction();
    StoreRecords(*values, table.fields.size());
    if (commits)
        CommitImport();
    if (verifies && m_import.error != EXCH_REPLY_OK)
        AbandonImport(m_import.error);
    else if (verifies)
        m_link.SendReplyCode(EXCH_REPLY_OK);
}

void CPcCommands::StoreRecords(std::span<const std::string_view> values, size_t fieldCount) {
    for (; !values.empty(); values = values.subspan(fieldCount)) {
        m_import.error = DbResultToReply(m_database->ImportRecordAt(
            m_import.position, values.first(fieldCount), m_import.keyed));
        if (m_import.error != EXCH_REPLY_OK)
            return;
        m_sink.OnEvent({EXCH_EVENT_DATA_IN, m_import.received++, m_import.expected});
    }
}

void CPcCommands::CommitImport() {
    if (std::exchange(m_import.blocks, 0) == 0)
        return;
    const ReplyCode reply = DbResultToReply(m_database->CommitTransaction());
    if (m_import.error == EXCH_REPLY_OK)
        m_import.error = reply;
}

void CPcCommands::AbandonImport(ReplyCode reply) {
    m_link.SendWait(kLongWait);
    ResetOperation();
    m_sink.OnEvent({EXCH_EVENT_DATA_IN, 0, 0});
    m_link.SendReplyCode(reply);
}

void CPcCommands::OnImportEnd(CByteReader&) {
    if (!RequireOperation(Operation::Import))
        return;
    m_link.SendWait(kFinalCommitWait);
    ResetOperation();
    m_link.SendReplyCode(m_import.error);
    m_sink.OnEvent(ExchangeEvent::TransferEnd(EXCH_EVENT_DATA_IN));
}

} // namespace ks
