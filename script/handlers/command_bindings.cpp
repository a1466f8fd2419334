// Which member of the view carries out which command.

#include "shell/runtime_view.h"

#include "script/handlers/command_call.h"

#include <array>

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

        // Records

        // Filters and whole dictionaries

        // Texts and variables

        // Files

        // Import and export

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

    constexpr int kFirstId = COMMAND_RECORD_ADD;
    constexpr int kLastId = COMMAND_CALL_PROCEDURE;
    static constexpr auto kHandlersById = [] {
        std::array<CommandHandler, kLastId - kFirstId + 1> handlers{};
        handlers.fill(&CRuntimeView::CmdUnbound);
        for (const Binding& binding : kBindings)
            handlers[binding.id - kFirstId] = binding.handler;
        return handlers;
    }();
    return kHandlersById[id - kFirstId];
}

bool CRuntimeView::CmdUnbound(CCommandCall& call) {
    return call.Fail(RESULT_FATAL_ERROR);
}

} // namespace ks
