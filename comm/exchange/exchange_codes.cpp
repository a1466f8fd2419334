#include "comm/exchange/exchange_codes.h"

namespace ks {

ReplyCode DbResultToReply(Result result) {
    constexpr Result kEngineFull = 13;
    constexpr Result kEngineCannotOpen = 14;
    switch (result) {
    case RESULT_OK:
    case RESULT_NO_SUCH_DICTIONARY: return EXCH_REPLY_OK;
    case kEngineFull:
    case kEngineCannotOpen:
    case RESULT_NO_FREE_SPACE:
    case RESULT_CANNOT_OPEN_DATABASE: return EXCH_REPLY_STORAGE_ERROR;
    case RESULT_TABLE_LOCKED: return EXCH_REPLY_DICTIONARY_LOCKED;
    case RESULT_NOT_APPLICABLE_TO_QUERY: return EXCH_REPLY_NOT_FOR_QUERY;
    default: return EXCH_REPLY_ERROR;
    }
}

Result AnswerToResult(std::string_view answer) {
    constexpr uint8_t kLastReplyCode = 13;
    if (answer.empty())
        return RESULT_UNKNOWN_REPLY;
    switch (const auto code = static_cast<uint8_t>(answer.front())) {
    case EXCH_ANSWER_OK: return RESULT_OK;
    case EXCH_ANSWER_NO_HANDLER: return RESULT_NO_PC_EVENT_HANDLER;
    case EXCH_ANSWER_PC_INITIATED: return RESULT_EXCHANGE_STARTED_BY_PC;
    case EXCH_ANSWER_BAD_SEQUENCE: return RESULT_PC_EVENT_WRONG_SEQUENCE;
    case EXCH_ANSWER_PC_ERROR: return RESULT_PC_EVENT_UNKNOWN_ERROR;
    // The terminal's own reply codes are known but make no sense here; "busy" counts as unknown.
    case EXCH_REPLY_BUSY: return RESULT_UNKNOWN_REPLY;
    case EXCH_REPLY_WAIT: return RESULT_INVALID_REPLY;
    default: return code <= kLastReplyCode ? RESULT_INVALID_REPLY : RESULT_UNKNOWN_REPLY;
    }
}

} // namespace ks
