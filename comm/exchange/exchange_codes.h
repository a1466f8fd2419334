#pragma once

#include "base/result.h"

#include <cstdint>
#include <string_view>

/// What the first data byte of a frame says.
namespace ks {

enum CommandCode : uint8_t {
    EXCH_CMD_UPLOAD_BEGIN = 3,
    EXCH_CMD_UPLOAD_BLOCK = 4,
    EXCH_CMD_GET_VERSION = 6,
    EXCH_CMD_GET_TERMINAL_INFO = 7,
    EXCH_CMD_LIST_DICTIONARIES = 8,
    EXCH_CMD_GET_DICTIONARY_STRUCTURE = 9,
    EXCH_CMD_CLEAR_DICTIONARY = 10,
    EXCH_CMD_EXPORT_BEGIN = 11,
    EXCH_CMD_EXPORT_BLOCK = 12,
    EXCH_CMD_EXPORT_END = 13,
    EXCH_CMD_IMPORT_BEGIN = 14,
    EXCH_CMD_IMPORT_END = 15,
    EXCH_CMD_IMPORT_BLOCK = 16,
    /// The only one that the terminal sends.
    EXCH_CMD_TERMINAL_REQUEST = 18,
    EXCH_CMD_END_SESSION = 19,
    EXCH_CMD_SELECT_FIELDS = 20,
    EXCH_CMD_NOOP = 21,
    EXCH_CMD_TIME = 22,
    EXCH_CMD_GET_CAPABILITIES = 24,
};

/// The terminal's reply to a command.
enum ReplyCode : uint8_t {
    EXCH_REPLY_OK = 0,
    EXCH_REPLY_UNKNOWN_COMMAND = 1,
    EXCH_REPLY_WRONG_STATE = 2,
    EXCH_REPLY_STORAGE_ERROR = 3,
    EXCH_REPLY_DICTIONARY_LOCKED = 5,
    EXCH_REPLY_NOT_FOR_QUERY = 6,
    EXCH_REPLY_ERROR = 7,
    EXCH_REPLY_RECORD_OUT_OF_RANGE = 9,
    EXCH_REPLY_BLOCK_MISMATCH = 10,
    EXCH_REPLY_BUSY = 11,
    EXCH_REPLY_CONFIG_NOT_PAUSED = 12,
    EXCH_REPLY_WAIT = 255,
};

/// The PC's answer to the terminal's request.
enum AnswerCode : uint8_t {
    EXCH_ANSWER_OK = 0,
    EXCH_ANSWER_NO_HANDLER = 129,
    EXCH_ANSWER_PC_INITIATED = 130,
    EXCH_ANSWER_BAD_SEQUENCE = 131,
    EXCH_ANSWER_PC_ERROR = 175,
};

/// Takes the engine's codes as well as the program's.
[[nodiscard]] ReplyCode DbResultToReply(Result result);

/// The result of a request, from the data of the PC's answer.
[[nodiscard]] Result AnswerToResult(std::string_view answer);

} // namespace ks
