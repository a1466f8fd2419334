#pragma once

#include "platform/errors.h"

#include <QString>

#include <cstdint>

namespace ks {

/// The outcome of an operation: 0 is success, a negative value one of the codes below, and a
/// positive value a SystemError.
using Result = int32_t;

// General.
constexpr Result RESULT_OK = 0;
constexpr Result RESULT_PREFIX_NOT_FOUND = -1;
constexpr Result RESULT_BARCODE_NOT_FOUND = -2;
constexpr Result RESULT_CANNOT_CREATE_FLAG_FILE = -4;
constexpr Result RESULT_VALUE_SET = -5;
constexpr Result RESULT_VALUE_NOT_SET = -6;
constexpr Result RESULT_FLAG_FILE_NOT_FOUND = -7;
constexpr Result RESULT_FIRST_RECORD_REACHED = -8;
constexpr Result RESULT_LAST_RECORD_REACHED = -9;
constexpr Result RESULT_RECORD_NOT_FOUND = -10;
constexpr Result RESULT_NEW_FORM_OPENED = -11;
constexpr Result RESULT_BREAK_EXECUTED = -12;
constexpr Result RESULT_NEGATIVE_FILTER_ON_UNSIGNED = -13;
constexpr Result RESULT_DICTIONARY_EMPTY = -30;
constexpr Result RESULT_NOTHING_CHANGED = -31;
constexpr Result RESULT_LOWEST_NOTICE = -100;

// Forms, components and objects.
constexpr Result RESULT_COMPONENT_NOT_FOUND = -501;
constexpr Result RESULT_INVALID_PARAMETER = -502;
constexpr Result RESULT_SHARE_UNAVAILABLE = -504;
constexpr Result RESULT_CANNOT_DELETE_FILE = -505;
constexpr Result RESULT_CANNOT_CREATE_FILE = -506;
constexpr Result RESULT_INVALID_COLUMN_MAP = -507;
constexpr Result RESULT_CANNOT_OPEN_FILE = -508;
constexpr Result RESULT_WRONG_PASSWORD = -509;
constexpr Result RESULT_EXCHANGE_INIT_FAILED = -510;
constexpr Result RESULT_NO_START_FORM = -511;
constexpr Result RESULT_FORM_NOT_FOUND = -512;
constexpr Result RESULT_INVALID_DICTIONARY_REFERENCE = -513;
constexpr Result RESULT_INVALID_OPERATION_TYPE = -515;
constexpr Result RESULT_NO_DICTIONARY_ID = -516;
constexpr Result RESULT_NO_COMPONENT_ID = -517;
constexpr Result RESULT_NO_DICTIONARY_INDEX = -518;
constexpr Result RESULT_NO_OBJECT_TYPE = -519;
constexpr Result RESULT_UNKNOWN_OBJECT_TYPE = -520;
constexpr Result RESULT_COMPONENT_NOT_BOUND = -522;
constexpr Result RESULT_CONSTANT_UNDEFINED = -523;
constexpr Result RESULT_INVALID_FIELD_TYPE = -524;
constexpr Result RESULT_DATABASE_LOCKED = -525;
constexpr Result RESULT_DATABASE_IN_EXCHANGE = -526;
constexpr Result RESULT_DATABASE_INIT_FAILED = -527;
constexpr Result RESULT_CANNOT_GET_VALUE = -528;
constexpr Result RESULT_CANNOT_SET_VALUE = -529;

// Queries, files and printer.
constexpr Result RESULT_NEGATIVE_AUTOINCREMENT = -600;
constexpr Result RESULT_QUERY_NOT_OPEN = -601;
constexpr Result RESULT_NOT_A_QUERY = -602;
constexpr Result RESULT_TABLE_LOCKED = -603;
constexpr Result RESULT_CANNOT_OPEN_DATABASE = -604;
constexpr Result RESULT_NOT_APPLICABLE_TO_QUERY = -605;
constexpr Result RESULT_NO_CREDENTIALS = -606;
constexpr Result RESULT_CANNOT_DELETE_FLAG_FILE = -607;
constexpr Result RESULT_CANNOT_CREATE_EXPORT_FILE = -608;
constexpr Result RESULT_NO_DICTIONARIES_TO_LOAD = -609;
constexpr Result RESULT_SILENT_FILE_ERROR = -610;
constexpr Result RESULT_FILE_UNAVAILABLE = -611;
constexpr Result RESULT_FILE_PATH_NOT_FOUND = -612;
constexpr Result RESULT_COPY_ONTO_ITSELF = -613;
constexpr Result RESULT_NO_ATTACHMENTS = -614;
constexpr Result RESULT_OUT_OF_MEMORY = -615;
constexpr Result RESULT_INVALID_FILE_NAME = -616;
constexpr Result RESULT_UPDATE_FORBIDDEN = -617;
constexpr Result RESULT_DICTIONARY_WITHOUT_FIELDS = -618;
constexpr Result RESULT_PRINTER_LINK_LOST = -619;
constexpr Result RESULT_PRINTER_NOT_CONNECTED = -620;
constexpr Result RESULT_NO_TARGET_OBJECT = -621;
constexpr Result RESULT_SUBSTITUTION_LIMIT = -622;
constexpr Result RESULT_TARGET_FORM_NOT_FOUND = -623;
constexpr Result RESULT_FORM_ALREADY_MODAL = -624;
constexpr Result RESULT_FORM_NOT_CLOSED = -625;
constexpr Result RESULT_NON_MODAL_FROM_MODAL = -626;
constexpr Result RESULT_INVALID_CONTROL_STRUCTURE = -627;
constexpr Result RESULT_PRINT_FAILED = -628;
constexpr Result RESULT_SILENT_ERROR = -800;

// Database.
constexpr Result RESULT_NO_FREE_SPACE = -1004;
constexpr Result RESULT_NO_SUCH_DICTIONARY = -1021;
constexpr Result RESULT_NO_SUCH_FIELD = -1022;
constexpr Result RESULT_SORT_FIELD_NOT_INDEXED = -1023;
constexpr Result RESULT_CANNOT_SORT_BY_KEY = -1024;
constexpr Result RESULT_NO_CURRENT_RECORD = -1031;
constexpr Result RESULT_NOT_UNIQUE = -1041;
constexpr Result RESULT_INVALID_VALUE = -1042;
constexpr Result RESULT_READ_ONLY = -1043;
constexpr Result RESULT_FILTER_FIELD_NOT_INDEXED = -1044;
constexpr Result RESULT_PARTIAL_FILTER_NEEDS_TEXT = -1045;
constexpr Result RESULT_CONTAINS_FILTER_NEEDS_TEXT = -1046;
constexpr Result RESULT_INVALID_SEARCH_STRUCT = -1051;
constexpr Result RESULT_NO_MORE_RECORDS = -1052;
constexpr Result RESULT_NO_KEY_FIELDS = -1053;
constexpr Result RESULT_DATABASE_NOT_INITIALIZED = -1101;
constexpr Result RESULT_INVALID_DATABASE_STRUCTURE = -1102;
constexpr Result RESULT_DATABASE_FILE_ERROR = -1200;

// Ports, Bluetooth and the configuration file.
constexpr Result RESULT_CANNOT_OPEN_PORT = -2101;
constexpr Result RESULT_CANNOT_CONFIGURE_PORT = -2102;
constexpr Result RESULT_CANNOT_SET_PORT_TIMEOUTS = -2103;
constexpr Result RESULT_NO_BLUETOOTH_MODULE = -2200;
constexpr Result RESULT_INVALID_CONFIG_FORMAT = -2300;
constexpr Result RESULT_INVALID_CONFIG_CHECKSUM = -2301;

// Exchange and sockets.
constexpr Result RESULT_CANNOT_CONNECT = -3000;
constexpr Result RESULT_NO_DEVICE_CHOSEN = -3001;
constexpr Result RESULT_BT_INITIALIZE_FAILED = -3002;
constexpr Result RESULT_BT_DEFAULT_DEVICE_FAILED = -3003;
constexpr Result RESULT_BT_SELECT_DEVICE_FAILED = -3004;
constexpr Result RESULT_BT_SET_PASSKEY_FAILED = -3005;
constexpr Result RESULT_PORT_UNAVAILABLE = -3006;
constexpr Result RESULT_PORT_BUSY = -3007;
constexpr Result RESULT_LINK_TIMEOUT = -3008;
constexpr Result RESULT_NEEDS_NEW_PROTOCOL = -3009;
constexpr Result RESULT_EXCHANGE_NOT_STARTED = -3010;
constexpr Result RESULT_REQUEST_ANSWERED_BY_REQUEST = -3011;
constexpr Result RESULT_REPLY_TIMEOUT = -3012;
constexpr Result RESULT_EXCHANGE_ACTIVE = -3013;
constexpr Result RESULT_UNKNOWN_REPLY = -3014;
constexpr Result RESULT_INVALID_REPLY = -3015;
constexpr Result RESULT_NO_PC_EVENT_HANDLER = -3016;
constexpr Result RESULT_EXCHANGE_BLOCKING = -3017;
constexpr Result RESULT_BT_INQUIRY_FAILED = -3018;
constexpr Result RESULT_BT_DEVICE_INFO_FAILED = -3019;
constexpr Result RESULT_BT_NEEDS_REBOOT = -3020;
constexpr Result RESULT_BT_CANNOT_SWITCH_ON = -3021;
constexpr Result RESULT_PORT_IN_USE_OR_MISSING = -3022;
constexpr Result RESULT_EXCHANGE_STARTED_BY_PC = -3023;
constexpr Result RESULT_PC_EVENT_WRONG_SEQUENCE = -3024;
constexpr Result RESULT_PC_EVENT_UNKNOWN_ERROR = -3025;
constexpr Result RESULT_SOCKET_CLOSED = -3100;
constexpr Result RESULT_SOCKET_IOCTL_FAILED = -3101;

// Archives.
constexpr Result RESULT_ARCHIVE_CREATE_FAILED = -3500;
constexpr Result RESULT_ARCHIVE_EXTRACT_FAILED = -3501;

// Formulas, variables and procedures.
constexpr Result RESULT_FORMULA_UNKNOWN_OPERATION = -10000;
constexpr Result RESULT_FORMULA_TOO_FEW_ARGUMENTS = -10001;
constexpr Result RESULT_FORMULA_TOO_MANY_ARGUMENTS = -10002;
constexpr Result RESULT_FORMULA_STACK_EMPTY = -10003;
constexpr Result RESULT_FORMULA_NO_RESULT = -10004;
constexpr Result RESULT_FORMULA_PARSE_ERROR = -10005;
constexpr Result RESULT_FORMULA_NOT_FOUND = -10006;
constexpr Result RESULT_VARIABLE_PARSE_ERROR = -11000;
constexpr Result RESULT_PROCEDURE_PARSE_ERROR = -12000;

// GPS.
constexpr Result RESULT_GPS_START_FAILED = -13000;
constexpr Result RESULT_GPS_NOT_STARTED = -13001;
constexpr Result RESULT_GPS_NO_DATA = -13002;

// Waits.
constexpr Result RESULT_WAIT_TIMEOUT = -14000;
constexpr Result RESULT_WAIT_ABORTED = -14001;

// Fatal errors.
constexpr Result RESULT_NO_FORM_WINDOW = -50000;
constexpr Result RESULT_NO_COMPONENT_WINDOW = -50001;
constexpr Result RESULT_FATAL_ERROR = -50004;
constexpr Result RESULT_FATAL_DATABASE_ERROR = -50005;
constexpr Result RESULT_SECOND_AUTOINCREMENT_FIELD = -50006;

/// False for success and for the notices from -1 to -100, such as "record not found", which a
/// command may report while it succeeds. A script may hold any number as a code, hence 64 bits.
constexpr bool IsErrorResult(int64_t result) {
    return result > RESULT_OK || result < RESULT_LOWEST_NOTICE;
}

/// The untranslated text of a code. Success and system errors read "[number] text", or
/// "Ошибка[number]" when there is no text; of a code beyond 32 bits the low 32 bits are the
/// system error. RESULT_LOWEST_NOTICE and the silent errors have an empty text.
QString ResultText(int64_t result);

} // namespace ks
