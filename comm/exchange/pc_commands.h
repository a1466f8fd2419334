#pragma once

#include "base/byte_reader.h"
#include "comm/exchange/exchange_codes.h"
#include "comm/exchange/exchange_event.h"
#include "comm/exchange/received_file_writer.h"
#include "comm/exchange/server_message.h"
#include "comm/exchange/terminal_info.h"
#include "platform/clock.h"

#include <atomic>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace ks {

class CExchangeLink;
class CLockedDatabase;
struct CDictTableDesc;

/// What the commands need of the running configuration.
class CCommandHost {
public:
    virtual ~CCommandHost() = default;

    /// Before an operation begins. False ends the command; the host has then replied, if at all.
    [[nodiscard]] virtual bool CheckPause() = 0;
    /// An operation on the dictionaries is over, so what is on screen may be stale.
    virtual void PostRefresh() = 0;
};

struct CommandOptions {
    TerminalInfo terminal;
    /// An import block is acknowledged only when it is stored.
    bool hardVerify = false;
    /// The PC may set the clock.
    bool syncDateTime = false;
    /// How long the PC is told to wait for a dictionary to be cleared.
    Milliseconds longOperationTimeout = 6min;
};

/// Serves the PC's commands. A request is checked whole before anything is acknowledged or done.
///
/// An upload, export or import spans several commands. At most one is open, and the database's
/// exclusive lock is held exactly while an export or import is. An operation outlives a lost
/// connection, so that the PC can go on with it; the beginning of another one ends it.
///
/// One thread at a time, except where a call says otherwise.
class CPcCommands {
public:
    CPcCommands(CExchangeLink& link, CCommandHost& host, CExchangeEventSink& sink)
        : m_link(link), m_host(host), m_sink(sink) {}

    void SetOptions(CommandOptions options) { m_options = std::move(options); }
    /// Ends the open operation.
    void SetDatabase(CLockedDatabase* database);

    /// Sends the reply through the link.
    void Dispatch(std::string_view request);
    /// Ends the open operation, on any thread: an unfinished file is dropped, imported records are
    /// committed and the lock is released.
    void ResetOperation();

    /// Both thread-safe.
    [[nodiscard]] bool IsIdle() const { return m_operation == Operation::None; }
    [[nodiscard]] ServerMessage GetServerMessage() const;

private:
    enum class Operation { None, Upload, Export, Import };

    struct Upload {
        ExchangeStage stage = EXCH_EVENT_FILE_LOADED;
        uint32_t size = 0;
        CReceivedFileWriter writer;
    };

    struct Export {
        uint8_t position = 0;
        uint32_t count = 0;
    };

    struct Import {
        uint8_t position = 0;
        uint32_t expected = 0;
        bool keyed = false;
        uint32_t received = 0;
        /// In the open transaction.
        int blocks = 0;
        ReplyCode error = EXCH_REPLY_OK;
    };

    // Each replies when it answers false or null.
    bool RequireWhole(const CByteReader& request);
    bool RequireOperation(Operation operation);
    const CDictTableDesc* RequireDictionary(uint8_t position);
    bool RequireLock();

    void OnUploadBegin(CByteReader& request);
    void OnUploadBlock(CByteReader& request);
    void OnGetVersion(CByteReader& request);
    void OnGetTerminalInfo(CByteReader& request);
    void OnEndSession(CByteReader& request);
    void OnNoop(CByteReader& request);
    void OnTime(CByteReader& request);
    void OnGetCapabilities(CByteReader& request);

    // In pc_dictionary_commands.cpp.
    void OnListDictionaries(CByteReader& request);
    void OnGetDictionaryStructure(CByteReader& request);
    void OnClearDictionary(CByteReader& request);
    void OnSelectFields(CByteReader& request);
    void OnExportBegin(CByteReader& request);
    void OnExportBlock(CByteReader& request);
    void OnExportEnd(CByteReader& request);
    void OnImportBegin(CByteReader& request);
    void OnImportBlock(CByteReader& request);
    void OnImportEnd(CByteReader& request);
    [[nodiscard]] const CDictTableDesc& TableAt(uint8_t position) const;
    void StoreRecords(std::span<const std::string_view> values, size_t fieldCount);
    void CommitImport();
    void AbandonImport(ReplyCode reply);

    CExchangeLink& m_link;
    CCommandHost& m_host;
    CExchangeEventSink& m_sink;
    CommandOptions m_options;
    CLockedDatabase* m_database = nullptr;

    std::atomic<Operation> m_operation = Operation::None;
    Upload m_upload;
    Export m_export;
    Import m_import;
    /// Field numbers. It serves every export until the PC replaces it.
    std::string m_selection;

    mutable std::mutex m_messageMutex;
    ServerMessage m_message;
};

} // namespace ks
