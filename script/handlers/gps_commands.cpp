// GPSВключить, GPSВыключить and GPSПолучитьДанные.

#include "shell/runtime_view.h"

#include "base/system_library.h"
#include "base/translate.h"
#include "comm/devices/gps_device.h"
#include "platform/process.h"
#include "script/handlers/command_call.h"
#include "shell/dialogs/wait_dialogs.h"

#include <optional>

namespace ks {
namespace {

/// ДиалогОжидания at "Да", which, against its name, waits without the dialog.
constexpr int kWaitWithoutDialog = 0;
constexpr Milliseconds kPollInterval = 100ms;

Result PollForFix(const CRuntimeView& view, Milliseconds timeout) {
    const platform::CDeadline deadline(timeout);
    std::optional<CWaitCursor> cursor;
    while (!view.IsGpsDataReady()) {
        if (deadline.HasPassed())
            return RESULT_WAIT_TIMEOUT;
        // The program's end breaks off the wait, as the dialog's button would.
        if (platform::CTerminationHandler::IsPending())
            return RESULT_WAIT_ABORTED;
        if (!cursor)
            cursor.emplace();
        platform::Sleep(kPollInterval);
    }
    return RESULT_OK;
}

Result WaitForFixInDialog(const CRuntimeView& view, Milliseconds timeout) {
    const CWaitCursor cursor;
    CAbortDialog dialog(Translate(u"Ожидание"), Translate(u"Определение GPS данных..."));
    dialog.SetTimeout(timeout);
    dialog.SetPollFunction([&] { return view.IsGpsDataReady(); });
    return dialog.Wait();
}

} // namespace

bool CRuntimeView::CmdGpsOn(CCommandCall& call) {
    if (m_gps)
        return true;
    if (const int answer = m_adapter.GPSStart(); answer != 0 && answer != ADAPTER_NOT_HANDLED)
        return call.Fail(RESULT_GPS_START_FAILED);

    auto gps = std::make_unique<CGpsDevice>();
    gps->SetPort(m_settings.gps.port);
    if (!gps->Start()) {
        m_adapter.GPSStop();
        return call.Fail(RESULT_GPS_START_FAILED);
    }
    m_gps = std::move(gps);
    return true;
}

bool CRuntimeView::CmdGpsOff(CCommandCall& /*call*/) {
    if (m_gps) {
        m_gps.reset();
        m_adapter.GPSStop();
    }
    return true;
}

bool CRuntimeView::CmdGpsGetData(CCommandCall& call) {
    enum { kTimeout, kWaitDialog, kLatitude, kLongitude, kResult };
    if (!m_gps)
        return call.Write(kResult, RESULT_GPS_NOT_STARTED);
    int seconds = 0;
    if (!call.Read(kTimeout, seconds))
        return false;

    if (seconds > 0) {
        const auto wait =
            call.Int(kWaitDialog) == kWaitWithoutDialog ? PollForFix : WaitForFixInDialog;
        if (const Result result = wait(*this, std::chrono::seconds(seconds)))
            return call.Write(kResult, result);
    }
    // The receiver is gone when the configuration has stopped under the dialog.
    const std::optional<GpsPosition> position = m_gps ? m_gps->GetPosition() : std::nullopt;
    if (!position)
        return call.Write(kResult, RESULT_GPS_NO_DATA);
    return call.WriteOptional(kLatitude, position->latitude) &&
           call.WriteOptional(kLongitude, position->longitude) && call.Write(kResult, RESULT_OK);
}

} // namespace ks
