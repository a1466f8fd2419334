// The view's exchange link, monitors, printer and GPS receiver.

#include "comm/devices/device_monitors.h"
#include "comm/devices/gps_device.h"
#include "comm/devices/printer_output.h"
#include "comm/exchange/exchange_session.h"
#include "data/db/locked_database.h"
#include "forms/model/form.h"
#include "shell/runtime_view.h"

namespace ks {
namespace {

constexpr int kNoLink = 0;
constexpr int kLinkConnecting = 1;
constexpr int kLinkConnected = 2;

void StopHostMonitor() {
    CHostMonitor::Instance().Stop();
    CHostMonitor::Instance().ClearTargets();
}

void StartHostMonitor(const std::vector<PingServerSettings>& servers) {
    StopHostMonitor();
    for (const PingServerSettings& server : servers) {
        CPingTarget target;
        target.SetDataSize(server.dataSize);
        target.SetMethod(PingMethod{server.method});
        target.SetHost(server.server);
        target.SetTimeout(Milliseconds(server.timeout));
        target.SetTos(server.tos);
        target.SetTtl(server.ttl);
        CHostMonitor::Instance().AddTarget(target);
    }
    CHostMonitor::Instance().Start();
}

} // namespace

bool CRuntimeView::ConnectExchange(ConnectionKind kind, bool blocking, uint32_t readTimeoutMs) {
    if (m_session->IsActive()) {
        const ConnectionKind openKind = m_session->GetConnectionKind();
        if (openKind == kind || openKind == ConnectionKind::Script)
            return true;
        DisconnectExchange();
    }
    m_session->PrinterSuspended() = PrinterSharesRadio() && m_printer->IsOpen();
    if (m_session->PrinterSuspended())
        m_printer->Close();

    const bool started = m_session->Start(kind, blocking, Milliseconds(readTimeoutMs));
    if (started && !blocking && m_database)
        m_database->SuspendAutoSave();
    return started;
}

void CRuntimeView::DisconnectExchange() {
    if (!m_session->IsActive())
        return;
    const bool wasBlocking = m_session->PauseMode();
    m_session->Stop();
    // A printer that does not come back reports it when the script next prints.
    if (m_session->PrinterSuspended() && PrinterSharesRadio())
        (void)m_printer->Open();
    if (!wasBlocking && m_database)
        m_database->ResumeAutoSave();
}

bool CRuntimeView::PrinterSharesRadio() const {
    return m_settings.communication.portName.compare(u"BTP:", Qt::CaseInsensitive) == 0 &&
           m_printer && m_printer->GetKind() == PrinterKind::Port;
}

int CRuntimeView::GetExchangeState() const {
    if (!m_session->IsActive())
        return kNoLink;
    return m_session->IsLinkUp() ? kLinkConnected : kLinkConnecting;
}

void CRuntimeView::NotifyExchangeState() {
    const CForm* form = GetCurrentForm();
    if (m_running && form && form->GetWindow())
        m_monitors->SetExchangeState(GetExchangeState());
}

void CRuntimeView::SaveExchangeState() {
    m_savedExchange = {m_session->IsActive() &&
                           m_session->GetConnectionKind() == ConnectionKind::Script,
                       m_session->PauseMode()};
}

void CRuntimeView::RestoreExchangeState() {
    if (m_savedExchange.openedByScript) {
        ConnectExchange(ConnectionKind::Script, m_savedExchange.blocking,
                        m_settings.communication.dynamicReadTimeout);
    }
}

bool CRuntimeView::IsGpsDataReady() const {
    return m_gps && m_gps->GetPosition().has_value();
}

// The battery and server monitors themselves start with the first form that has a status bar.
void CRuntimeView::StartMonitors() {
    m_monitors->SetBatteryPeriod(m_settings.statusBar.battTimeout);
    m_monitors->SetServerPeriod(m_settings.statusBar.pingTimeout);
    StartHostMonitor(m_settings.pingServers);
}

void CRuntimeView::StopDevices() {
    m_monitors->Stop();
    m_printer.reset();
    m_session->Stop();
    m_session->DetachDatabase();
    StopHostMonitor();
    m_gps.reset();
}

} // namespace ks
