// Which member of the view carries out which command.

#include "shell/runtime_view.h"

#include "script/model/command_table.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace ks {

CRuntimeView::CommandHandler CRuntimeView::FindCommandHandler(CommandId id) {
    struct Binding {
        CommandId id;
        CommandHandler handler;
    };

    static constexpr Binding kBindings[] = {
        // Calculation
        {COMMAND_CALCULATE, &CRuntimeView::CmdCalculate},
        {COMMAND_RANDOM_NUMBER, &CRuntimeView::CmdRandomNumber},
        {COMMAND_GET_DATE_TIME, &CRuntimeView::CmdGetDateTime},
        {COMMAND_GET_ERROR_TEXT, &CRuntimeView::CmdGetErrorText},
        {COMMAND_SHOW_CALCULATOR, &CRuntimeView::CmdShowCalculator},

        // Barcodes
        {COMMAND_BARCODE_PARSE, &CRuntimeView::CmdBarcodeParse},
        {COMMAND_BARCODE_FIND, &CRuntimeView::CmdBarcodeFind},
        {COMMAND_BARCODE_PARSE_BY_TEMPLATE, &CRuntimeView::CmdBarcodeParseByTemplate},

        // Loops
        {COMMAND_LOOP, &CRuntimeView::CmdLoop},
        {COMMAND_END_LOOP, &CRuntimeView::CmdEndLoop},
        {COMMAND_BREAK_LOOP, &CRuntimeView::CmdBreakLoop},

        // Conditions
        {COMMAND_IF, &CRuntimeView::CmdIf},
        {COMMAND_ELSE, &CRuntimeView::CmdElse},
        {COMMAND_END_IF, &CRuntimeView::CmdEndIf},
        {COMMAND_SWITCH, &CRuntimeView::CmdSwitch},
        {COMMAND_CASE, &CRuntimeView::CmdCase},
        {COMMAND_END_CASE, &CRuntimeView::CmdEndCase},

        // Calls and timers
        {COMMAND_EXECUTE, &CRuntimeView::CmdExecute},
        {COMMAND_CALL_PROCEDURE, &CRuntimeView::CmdCallProcedure},
        {COMMAND_ABORT, &CRuntimeView::CmdAbort},
        {COMMAND_BEGIN_ERROR_HANDLING, &CRuntimeView::CmdBeginErrorHandling},
        {COMMAND_TIMER_START, &CRuntimeView::CmdTimerStart},
        {COMMAND_TIMER_STOP, &CRuntimeView::CmdTimerStop},

        // Messages and the device
        {COMMAND_MESSAGE, &CRuntimeView::CmdMessage},
        {COMMAND_MESSAGE_EXTENDED, &CRuntimeView::CmdMessageExtended},
        {COMMAND_SOUND, &CRuntimeView::CmdSound},
        {COMMAND_BEEP, &CRuntimeView::CmdBeep},
        {COMMAND_VIBRATE, &CRuntimeView::CmdVibrate},
        {COMMAND_SHOW_KEYBOARD, &CRuntimeView::CmdShowKeyboard},
        {COMMAND_RUN_APPLICATION, &CRuntimeView::CmdRunApplication},
        {COMMAND_REBOOT, &CRuntimeView::CmdReboot},

        // Forms and components
        {COMMAND_FORM_OPEN, &CRuntimeView::CmdFormOpen},
        {COMMAND_FORM_OPEN_MODAL, &CRuntimeView::CmdFormOpenModal},
        {COMMAND_EXCHANGE_FORM_OPEN, &CRuntimeView::CmdExchangeFormOpen},
        {COMMAND_FORM_PREVIOUS, &CRuntimeView::CmdFormPrevious},
        {COMMAND_FORM_CLOSE, &CRuntimeView::CmdFormClose},
        {COMMAND_GO_TO_SYSTEM_MENU, &CRuntimeView::CmdGoToSystemMenu},
        {COMMAND_GO_TO_MAIN_MENU, &CRuntimeView::CmdGoToMainMenu},
        {COMMAND_GO_TO_OPERATING_SYSTEM, &CRuntimeView::CmdGoToOperatingSystem},
        {COMMAND_FORM_CLEAR, &CRuntimeView::CmdFormClear},
        {COMMAND_FORM_REFRESH, &CRuntimeView::CmdFormRefresh},
        {COMMAND_SUPPRESS_REFRESH, &CRuntimeView::CmdSuppressRefresh},
        {COMMAND_PROCESS_EVENTS, &CRuntimeView::CmdProcessEvents},
        {COMMAND_EVENT_HANDLED, &CRuntimeView::CmdEventHandled},
        {COMMAND_SET_FOCUS, &CRuntimeView::CmdSetFocus},
        {COMMAND_COMPONENT_DISABLE, &CRuntimeView::CmdComponentDisable},
        {COMMAND_COMPONENT_HIDE, &CRuntimeView::CmdComponentHide},
        {COMMAND_COMPONENT_NEXT, &CRuntimeView::CmdComponentNext},
        {COMMAND_COMPONENT_PREVIOUS, &CRuntimeView::CmdComponentPrevious},

        // Records
        {COMMAND_RECORD_ADD, &CRuntimeView::CmdRecordAdd},
        {COMMAND_RECORD_EDIT, &CRuntimeView::CmdRecordEdit},
        {COMMAND_RECORD_ADD_OR_EDIT, &CRuntimeView::CmdRecordAddOrEdit},
        {COMMAND_RECORD_DELETE, &CRuntimeView::CmdRecordDelete},
        {COMMAND_RECORD_FIND, &CRuntimeView::CmdRecordFind},
        {COMMAND_RECORD_FIND_EXTENDED, &CRuntimeView::CmdRecordFindExtended},
        {COMMAND_RECORD_FIRST, &CRuntimeView::CmdRecordFirst},
        {COMMAND_RECORD_LAST, &CRuntimeView::CmdRecordLast},
        {COMMAND_RECORD_NEXT, &CRuntimeView::CmdRecordNext},
        {COMMAND_RECORD_PREVIOUS, &CRuntimeView::CmdRecordPrevious},
        {COMMAND_RECORD_RESET, &CRuntimeView::CmdRecordReset},
        {COMMAND_RECORD_GET_NUMBER, &CRuntimeView::CmdRecordGetNumber},

        // Filters and whole dictionaries
        {COMMAND_FILTER_SET, &CRuntimeView::CmdFilterSet},
        {COMMAND_FILTER_REMOVE, &CRuntimeView::CmdFilterRemove},
        {COMMAND_SORT_ORDER, &CRuntimeView::CmdSortOrder},
        {COMMAND_RECORD_COUNT, &CRuntimeView::CmdRecordCount},
        {COMMAND_COLUMN_SUM, &CRuntimeView::CmdColumnSum},
        {COMMAND_DICTIONARY_MAX_VALUE, &CRuntimeView::CmdDictionaryMaxValue},
        {COMMAND_DICTIONARY_SET, &CRuntimeView::CmdDictionarySet},
        {COMMAND_RECORD_DELETE_ALL, &CRuntimeView::CmdRecordDeleteAll},
        {COMMAND_SAVE_DICTIONARIES, &CRuntimeView::CmdSaveDictionaries},
        {COMMAND_DATABASE_DELETE, &CRuntimeView::CmdDatabaseDelete},

        // Texts and variables
        {COMMAND_STRING_COPY, &CRuntimeView::CmdStringCopy},
        {COMMAND_STRING_SET, &CRuntimeView::CmdStringSet},
        {COMMAND_STRING_LENGTH, &CRuntimeView::CmdStringLength},
        {COMMAND_STRING_SPLIT, &CRuntimeView::CmdStringSplit},
        {COMMAND_STRING_FIND, &CRuntimeView::CmdStringFind},
        {COMMAND_MEMORY_GET, &CRuntimeView::CmdMemoryGet},
        {COMMAND_MEMORY_SET, &CRuntimeView::CmdMemorySet},

        // Files
        {COMMAND_FILE_FIND, &CRuntimeView::CmdFileFind},
        {COMMAND_FILE_FIND_NEXT, &CRuntimeView::CmdFileFindNext},
        {COMMAND_FILE_EXISTS, &CRuntimeView::CmdFileExists},
        {COMMAND_FILE_DELETE, &CRuntimeView::CmdFileDelete},
        {COMMAND_FILE_RENAME, &CRuntimeView::CmdFileRename},
        {COMMAND_FILE_COPY, &CRuntimeView::CmdFileCopy},

        // Import and export
        {COMMAND_DICTIONARY_EXPORT, &CRuntimeView::CmdDictionaryExport},
        {COMMAND_DICTIONARY_IMPORT, &CRuntimeView::CmdDictionaryImport},
        {COMMAND_DICTIONARY_IMPORT_NEVKO, &CRuntimeView::CmdDictionaryImportNevko},
        {COMMAND_DICTIONARY_EXPORT_HTTP, &CRuntimeView::CmdDictionaryExportHttp},
        {COMMAND_DICTIONARY_IMPORT_HTTP, &CRuntimeView::CmdDictionaryImportHttp},

        // Mail
        {COMMAND_MAIL_SEND, &CRuntimeView::CmdMailSend},
        {COMMAND_MAIL_RECEIVE, &CRuntimeView::CmdMailReceive},

        // Printer
        {COMMAND_PRINTER_CONNECT, &CRuntimeView::CmdPrinterConnect},
        {COMMAND_PRINTER_PRINT_FILE, &CRuntimeView::CmdPrinterPrintFile},
        {COMMAND_PRINTER_PRINT_TEXT, &CRuntimeView::CmdPrinterPrintText},
        {COMMAND_PRINTER_PRINT_BARCODE, &CRuntimeView::CmdPrinterPrintBarcode},

        // Exchange
        {COMMAND_EXCHANGE_CONNECT, &CRuntimeView::CmdExchangeConnect},
        {COMMAND_EXCHANGE_DISCONNECT, &CRuntimeView::CmdExchangeDisconnect},
        {COMMAND_EXCHANGE_SEND_REQUEST, &CRuntimeView::CmdExchangeSendRequest},

        // GPS
        {COMMAND_GPS_ON, &CRuntimeView::CmdGpsOn},
        {COMMAND_GPS_OFF, &CRuntimeView::CmdGpsOff},
        {COMMAND_GPS_GET_DATA, &CRuntimeView::CmdGpsGetData},

        // HTTP
        {COMMAND_HTTP_SEND_REQUEST, &CRuntimeView::CmdHttpSendRequest},
    };

    static_assert(std::size(kBindings) == kCommandCount, "every command has its handler");
    static_assert(std::ranges::all_of(kBindings, [](const Binding& binding) {
        return std::ranges::count(kBindings, binding.id, &Binding::id) == 1;
    }));

    constexpr int kFirstId = COMMAND_RECORD_ADD;
    constexpr int kLastId = COMMAND_CALL_PROCEDURE;
    static constexpr auto kHandlersById = [] {
        std::array<CommandHandler, kLastId - kFirstId + 1> handlers{};
        for (const Binding& binding : kBindings)
            handlers[binding.id - kFirstId] = binding.handler;
        return handlers;
    }();
    return kHandlersById[id - kFirstId];
}

} // namespace ks
