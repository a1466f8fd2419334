// The printer's commands. One that is meant for the other kind of printer succeeds and does
// nothing.

#include "shell/runtime_view.h"

#include "base/translate.h"
#include "comm/devices/printer_output.h"
#include "script/handlers/command_call.h"
#include "shell/dialogs/dialog.h"
#include "shell/dialogs/message_boxes.h"

namespace ks {
namespace {

enum class ConnectAction { Connect, Disconnect };

constexpr int kDefaultDensity = 90;

bool IsOfKind(const std::unique_ptr<CPrinterOutput>& printer, PrinterKind kind) {
    return printer && printer->GetKind() == kind;
}

bool CheckOpen(const CCommandCall& call, const CPrinterOutput& printer) {
    return printer.IsOpen() || call.Fail(RESULT_PRINTER_NOT_CONNECTED);
}

Result PrintLabel(CPrinterOutput& printer, const QString& path, const PrinterSettings& settings,
                  const CVariableTable& variables) {
    const CWaitCursor cursor;
    return printer.PrintFile(
        path, {.fixed = settings.waitType != 0, .time = Milliseconds(settings.waitTimeout)},
        [&](std::string_view bytes) { return variables.SubstituteVariables(bytes); });
}

} // namespace

bool CRuntimeView::CmdPrinterConnect(CCommandCall& call) {
    enum { kAction };
    const bool connect = call.Choice<ConnectAction>(kAction) == ConnectAction::Connect;
    if (!m_printer || m_printer->IsOpen() == connect)
        return true;

    const CWaitCursor cursor;
    if (connect)
        return call.Check(m_printer->Open());
    m_printer->Close();
    return true;
}

bool CRuntimeView::CmdPrinterPrintFile(CCommandCall& call) {
    enum { kPath };
    if (!IsOfKind(m_printer, PrinterKind::Port))
        return true;
    QString path;
    if (!CheckOpen(call, *m_printer) || !call.Read(kPath, path) || !call.ConnectNetworkShare(path))
        return false;

    const PrinterSettings& settings = m_settings.printer;
    while (!call.Report(PrintLabel(*m_printer, path, settings, m_configuration.GetVariables()))) {
        if (!settings.askReprint)
            return false;
        const QString question = Format(u"%s. %s", FormatLastError(), Translate(u"Повторить?"));
        // The printer is gone when the configuration has stopped under the question.
        if (AskYesNo(Translate(u"Ошибка печати"), question) != ANSWER_YES || !m_printer)
            return call.Report(RESULT_OK);

        // A printer that does not come back fails the next attempt.
        const CWaitCursor cursor;
        m_printer->Close();
        static_cast<void>(m_printer->Open());
    }
    return true;
}

bool CRuntimeView::CmdPrinterPrintText(CCommandCall& call) {
    enum { kText, kAlignment, kDensity };
    if (!IsOfKind(m_printer, PrinterKind::BuiltIn))
        return true;
    QString text;
    int density = kDefaultDensity;
    if (!CheckOpen(call, *m_printer) || !call.Read(kText, text) ||
        !call.ReadOptional(kDensity, density))
        return false;

    m_printer->SetParameter(density);
    return call.Check(m_printer->PrintText(text, call.Int(kAlignment)));
}

bool CRuntimeView::CmdPrinterPrintBarcode(CCommandCall& call) {
    enum { kBarcode, kType, kAlignment, kWidth, kHeight };
    if (!IsOfKind(m_printer, PrinterKind::BuiltIn))
        return true;
    QString barcode;
    int height = 0;
    return CheckOpen(call, *m_printer) && call.Read(kHeight, height) &&
           call.Read(kBarcode, barcode) &&
           call.Check(m_printer->PrintBarcode(call.Int(kWidth), static_cast<uint8_t>(height),
                                              barcode, call.Int(kType), call.Int(kAlignment)));
}

} // namespace ks
