#include "shell/view_form_host.h"

#include "base/code_pages.h"
#include "base/numbers.h"
#include "base/translate.h"
#include "comm/devices/device_monitors.h"
#include "comm/net/net_share_connections.h"
#include "data/db/locked_database.h"
#include "forms/model/component.h"
#include "forms/paint_pacer.h"
#include "platform/files.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/display_metrics.h"
#include "shell/runtime_view.h"
#include "shell/user_log.h"

namespace ks {

QWidget& CViewFormHost::GetViewWidget() {
    return m_view;
}

WindowHandle CViewFormHost::GetViewHandle() {
    return m_view.Handle();
}

CForm* CViewFormHost::GetCurrentForm() {
    return m_view.GetCurrentForm();
}

CComponent* CViewFormHost::GetFocusedComponent() {
    return m_view.GetConfiguration().GetFocusedComponent();
}

bool CViewFormHost::OnFormWindowInit(CForm* parentForm) {
    return m_view.OnFormWindowInit(parentForm);
}

void CViewFormHost::OnFormRefresh() {
    // The frame has no bars that a form could displace.
}

void CViewFormHost::UpdateScannerTarget() {
    m_view.UpdateScannerTarget();
}

QSize CViewFormHost::GetScreenSize() {
    return GetDisplayMetrics().screen;
}

bool CViewFormHost::KeepsSoftKeyboard() {
    return GetDisplayMetrics().keepSoftKeyboard;
}

bool CViewFormHost::AllowsTypingInScanFields() {
    return m_view.ScansToFocusedWindow();
}

const CPictureCollection& CViewFormHost::GetPictures() {
    return m_view.GetConfiguration().GetPictures();
}

void CViewFormHost::LoadPicture(int pictureId) {
    m_view.GetConfiguration().LoadPicture(pictureId);
}

std::optional<std::string> CViewFormHost::ReadPictureFile(const QString& path) {
    const CommunicationSettings& account = m_view.GetSettings().communication;
    CNetShareConnections shares;
    std::string bytes;
    if (shares.Connect(path, account.rsUserName, account.rsUserPass) != RESULT_OK ||
        platform::ReadWholeFile(path, bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return bytes;
}

Result CViewFormHost::ReadTableRow(int dictionary, int row, std::span<const ColumnSource> columns,
                                   QStringList& texts) {
    CLockedDatabase* database = m_view.GetDatabase();
    if (!database)
        return RESULT_DATABASE_NOT_INITIALIZED;
    std::vector<CTypedValue> wanted;
    wanted.reserve(columns.size());
    for (const ColumnSource& column : columns)
        wanted.push_back({column.field, column.format});
    return database->ReadRowColumns(dictionary, row, wanted, texts);
}

Result CViewFormHost::ReadTableRowAllFields(int dictionary, int row, QStringList& values) {
    CLockedDatabase* database = m_view.GetDatabase();
    return database ? database->ReadRowAllFields(dictionary, row, values)
                    : RESULT_DATABASE_NOT_INITIALIZED;
}

void CViewFormHost::FireRowDrawEvent(CComponent& table, int row, CStringListValue& displayValues,
                                     CStringArrayValue& recordValues, CTableStyle& style) {
    const CEventHandler* list = table.FindEventHandlers(EventKind::RowDraw);
    if (!table.GetControl() || !list->HasCommands())
        return;
    CEventRecord record{.handler = list,
                        .form = m_view.GetCurrentForm(),
                        .component = &table,
                        .source = EventSource::Timer,
                        .parameters = {Int64ToText(row), &displayValues, &recordValues, &style}};
    m_view.GetUserLog().Suppress();
    // The table is painting this row: what the list changes waits for the next flush.
    const paints::CHold insidePaint;
    m_view.RunEvent(record);
    m_view.GetUserLog().Unsuppress();
}

std::optional<QString> CViewFormHost::GetFieldValueForControl(int dictionary, int field, int row) {
    if (dictionary < 0 || field < 0)
        return Translate(u"Источник не задан");
    CLockedDatabase* database = m_view.GetDatabase();
    std::string text;
    const Result result = database ? database->ReadFieldText(dictionary, field, row, text)
                                   : RESULT_DATABASE_NOT_INITIALIZED;
    switch (result) {
    case RESULT_OK: return AnsiToWide(text);
    case RESULT_NO_CURRENT_RECORD: return QString();
    case RESULT_NO_SUCH_FIELD: return Translate(u"Нет поля в справ.");
    case RESULT_DATABASE_LOCKED: return Translate(u"Занят");
    default:
        ShowErrorBox(Format(u"GetFieldValueForControl: %s", Translate(ResultText(result))));
        return std::nullopt;
    }
}

bool CViewFormHost::IsRefreshSuppressed() {
    return m_view.IsRefreshSuppressed();
}

int CViewFormHost::GetMonitoredExchangeState() {
    return m_view.GetServerMonitor().GetExchangeState();
}

std::vector<bool> CViewFormHost::GetServerStates() {
    const std::vector<uint8_t> states = m_view.GetServerMonitor().GetServerStates();
    return {states.begin(), states.end()};
}

BatteryReading CViewFormHost::GetBattery() {
    const CDeviceMonitors& monitors = m_view.GetServerMonitor();
    return {monitors.GetBatteryPercent(), monitors.IsExternalPower()};
}

} // namespace ks
