#include "comm/exchange/pc_commands.h"

#include "base/code_pages.h"
#include "comm/exchange/exchange_link.h"
#include "comm/exchange/pc_time.h"
#include "data/db/locked_database.h"
#include "platform/literals.h"

#include <algorithm>

namespace ks {
namespace {

constexpr uint8_t UPLOAD_CONFIGURATION = 1;
constexpr uint8_t UPLOAD_NAMED_FILE = 255;

constexpr uint32_t TIME_CLOSE_REQUEST = 1;
constexpr uint32_t TIME_SET_CLOCK = 2;

bool SetClock(const QDateTime& time) {
    return time.isValid() &&
           platform::SetUtcOffset(std::chrono::minutes(time.offsetFromUtc() / 60)) &&
           platform::SetSystemTime(time);
}

} // namespace

void CPcCommands::Dispatch(std::string_view data) {
    struct Command {
        CommandCode code;
        void (CPcCommands::*serve)(CByteReader&);
        bool needsDatabase;
    };
    static constexpr Command kCommands[] = {
        {EXCH_CMD_UPLOAD_BEGIN, &CPcCommands::OnUploadBegin, false},
        {EXCH_CMD_UPLOAD_BLOCK, &CPcCommands::OnUploadBlock, false},
        {EXCH_CMD_GET_VERSION, &CPcCommands::OnGetVersion, false},
        {EXCH_CMD_GET_TERMINAL_INFO, &CPcCommands::OnGetTerminalInfo, false},
        {EXCH_CMD_LIST_DICTIONARIES, &CPcCommands::OnListDictionaries, true},
        {EXCH_CMD_GET_DICTIONARY_STRUCTURE, &CPcCommands::OnGetDictionaryStructure, true},
        {EXCH_CMD_CLEAR_DICTIONARY, &CPcCommands::OnClearDictionary, true},
        {EXCH_CMD_EXPORT_BEGIN, &CPcCommands::OnExportBegin, true},
        {EXCH_CMD_EXPORT_BLOCK, &CPcCommands::OnExportBlock, true},
        {EXCH_CMD_EXPORT_END, &CPcCommands::OnExportEnd, true},
        {EXCH_CMD_IMPORT_BEGIN, &CPcCommands::OnImportBegin, true},
        {EXCH_CMD_IMPORT_END, &CPcCommands::OnImportEnd, true},
        {EXCH_CMD_IMPORT_BLOCK, &CPcCommands::OnImportBlock, true},
        {EXCH_CMD_END_SESSION, &CPcCommands::OnEndSession, false},
        {EXCH_CMD_SELECT_FIELDS, &CPcCommands::OnSelectFields, true},
        {EXCH_CMD_NOOP, &CPcCommands::OnNoop, false},
        {EXCH_CMD_TIME, &CPcCommands::OnTime, false},
        {EXCH_CMD_GET_CAPABILITIES, &CPcCommands::OnGetCapabilities, false},
    };

    CByteReader request(data);
    const auto code = static_cast<CommandCode>(request.Read<uint8_t>());
    if (!RequireWhole(request))
        return;
    const Command* command = std::ranges::find(kCommands, code, &Command::code);
    if (command == std::end(kCommands))
        m_link.SendReplyCode(EXCH_REPLY_UNKNOWN_COMMAND);
    else if (command->needsDatabase && !m_database)
        m_link.SendReplyCode(EXCH_REPLY_WRONG_STATE);
    else
        (this->*command->serve)(request);
}

void CPcCommands::SetDatabase(CLockedDatabase* database) {
    ResetOperation();
    m_database = database;
}

void CPcCommands::ResetOperation() {
    if (m_operation == Operation::Upload) {
        m_upload.writer.Discard();
    } else if (m_operation != Operation::None) {
        if (m_database->IsLockedByOtherThread())
            m_database->ForceUnlockExclusive();
        if (m_operation == Operation::Import)
            CommitImport();
        m_database->ForceUnlockExclusive();
        m_host.PostRefresh();
    }
    m_operation = Operation::None;
}

ServerMessage CPcCommands::GetServerMessage() const {
    const std::lock_guard lock(m_messageMutex);
    return m_message;
}

bool CPcCommands::RequireWhole(const CByteReader& request) {
    if (!request.Ok())
        m_link.SendReplyCode(EXCH_REPLY_ERROR);
    return request.Ok();
}

bool CPcCommands::RequireOperation(Operation operation) {
    if (m_operation != operation)
        m_link.SendReplyCode(EXCH_REPLY_BUSY);
    return m_operation == operation;
}

void CPcCommands::OnUploadBegin(CByteReader& request) {
    const auto kind = request.Read<uint8_t>();
    const auto size = request.Read<uint32_t>();
    const bool isConfiguration = kind == UPLOAD_CONFIGURATION;
    const QString name = isConfiguration             ? u"Config"_s
                         : kind == UPLOAD_NAMED_FILE ? AnsiToWide(ReadPcString(request))
                                                     : u"UnknownFile.KS"_s;
    if (!CReceivedFileWriter::IsAllowedName(name))
        request.Fail();
    if (!RequireWhole(request) || !m_host.CheckPause())
        return;
    if (isConfiguration && m_database)
        return m_link.SendReplyCode(EXCH_REPLY_WRONG_STATE);

    ResetOperation();
    if (!m_upload.writer.Begin(name))
        return m_link.SendReplyCode(EXCH_REPLY_STORAGE_ERROR);
    m_operation = Operation::Upload;
    m_upload.stage = isConfiguration ? EXCH_EVENT_CONFIG_LOADED : EXCH_EVENT_FILE_LOADED;
    m_upload.size = size;
    m_sink.OnEvent({m_upload.stage, 0, size});
    CByteWriter reply;
    reply.Write<uint8_t>(EXCH_REPLY_OK).Write<uint32_t>(m_link.ReceiveCapacity());
    m_link.SendReply(reply.Bytes());
}

void CPcCommands::OnUploadBlock(CByteReader& request) {
    const auto offset = request.Read<uint32_t>();
    const std::string_view bytes = request.ReadBytes(request.Read<uint32_t>());
    if (!RequireOperation(Operation::Upload) || !RequireWhole(request))
        return;

    const uint64_t end = uint64_t{offset} + bytes.size();
    const bool complete = end >= m_upload.size;
    const bool stored =
        m_upload.writer.WriteBlock(offset, bytes) && (!complete || m_upload.writer.Finish());
    if (complete || !stored)
        ResetOperation();
    if (!stored)
        return m_link.SendReplyCode(EXCH_REPLY_STORAGE_ERROR);
    m_sink.OnEvent(complete
                       ? ExchangeEvent::TransferEnd(m_upload.stage)
                       : ExchangeEvent{m_upload.stage, static_cast<uint32_t>(end), m_upload.size});
    m_link.SendReplyCode(EXCH_REPLY_OK);
}

void CPcCommands::OnGetVersion(CByteReader&) {
    constexpr uint16_t kProtocolVersion = 3;
    constexpr uint32_t kProtocolRevision = 2;
    CByteWriter reply;
    reply.Write<uint8_t>(EXCH_REPLY_OK);
    reply.Write<uint16_t>(kProtocolVersion).Write<uint32_t>(kProtocolRevision);
    WriteTerminalString(reply, m_options.terminal.exchangeId);
    m_link.SendReply(reply.Bytes());
}

void CPcCommands::OnGetTerminalInfo(CByteReader&) {
    CByteWriter reply;
    WriteTerminalInfo(reply.Write<uint8_t>(EXCH_REPLY_OK), m_options.terminal, m_database);
    m_link.SendReply(reply.Bytes());
}

void CPcCommands::OnGetCapabilities(CByteReader&) {
    constexpr uint32_t kCapabilityWords[] = {1, 14, 1};
    CByteWriter reply;
    reply.Write<uint8_t>(EXCH_REPLY_OK);
    for (const uint32_t word : kCapabilityWords)
        reply.Write<uint32_t>(word);
    m_link.SendReply(reply.Write<uint8_t>(0).Bytes());
}

void CPcCommands::OnNoop(CByteReader&) {
    m_link.SendReplyCode(EXCH_REPLY_OK);
}

void CPcCommands::OnEndSession(CByteReader& request) {
    ServerMessage message;
    // Some PC programs send the command without a message.
    if (request.Remaining() >= sizeof(uint32_t) + sizeof(uint16_t))
        message = {request.Read<uint32_t>(), std::string(ReadPcString(request))};
    if (!RequireWhole(request))
        return;
    {
        const std::lock_guard lock(m_messageMutex);
        m_message = std::move(message);
    }
    // The reply goes first, since the configuration may close the link as soon as it is told.
    m_link.SendReplyCode(EXCH_REPLY_OK);
    m_link.Probe();
    m_sink.OnEvent({EXCH_EVENT_SESSION_END});
}

void CPcCommands::OnTime(CByteReader& request) {
    const auto action = request.Read<uint32_t>();
    if (!RequireWhole(request))
        return;
    const bool failed =
        action == TIME_SET_CLOCK && m_options.syncDateTime && !SetClock(ReadPcTime(request));
    m_link.SendReplyCode(failed ? EXCH_REPLY_ERROR : EXCH_REPLY_OK);
    if (action == TIME_CLOSE_REQUEST)
        m_sink.OnEvent({EXCH_EVENT_CLOSE_REQUEST});
}

} // namespace ks
