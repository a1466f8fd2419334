#include "shell/screens/exchange_dialog.h"

#include "base/settings/settings.h"
#include "base/translate.h"
#include "comm/exchange/channel.h"
#include "platform/keys.h"
#include "platform/literals.h"

#include <utility>

namespace ks {
namespace {

using enum ControlKind;
using Window = CExchangeDialog;

constexpr ControlSpec kControls[] = {
    {Window::kInterfaceLabelId, Label, {10, 33, 96, 18}, u"Интерфейс", u":"},
    {Window::kInterfaceId, ReadOnlyEdit, {108, 30, 122, 24}},
    {Window::kFirstLabelId, Label, {10, 65, 96, 18}},
    {Window::kFirstValueId, ReadOnlyEdit, {108, 62, 122, 24}},
    {Window::kSecondLabelId, Label, {10, 97, 96, 18}},
    {Window::kSecondValueId, ReadOnlyEdit, {108, 94, 122, 24}},
    {Window::kStateId, CenteredLabel, {10, 128, 220, 108}},
    {Window::kProgressId, Progress, {10, 242, 220, 28}},
    {Window::kCloseId, DefaultButton, {10, 282, 220, 28}, u"Закрыть"},
};

constexpr Milliseconds kDoneTextTime = 5s;
/// A second tap within this time must not reach the screen behind.
constexpr Milliseconds kClosePause = 200ms;

} // namespace

CExchangeDialog::CExchangeDialog(CRuntimeView& owner)
    : CScreenDialog(owner, Translate(u"Обмен"), kControls, kCloseId) {}

void CExchangeDialog::ShowScreen() {
    CScreenDialog::ShowScreen();
    ShowInterface();
    m_display.ClearDone();
    m_display.SetError(RESULT_OK);
    m_open = true;
}

void CExchangeDialog::ShowInterface() {
    const CommunicationSettings& settings = Settings().communication;
    const auto first = [this](const QString& label, const QString& value) {
        ShowLine(kFirstLabelId, kFirstValueId, label, value);
    };
    const auto second = [this](const QString& label, const QString& value) {
        ShowLine(kSecondLabelId, kSecondValueId, label, value);
    };
    first({}, {});
    second({}, {});
    if (settings.portName == kBluetoothPort) {
        SetText(kInterfaceId, u"Bluetooth"_s);
        first(Translate(u"Хост") + u':', settings.btHost);
        second(Translate(u"Ключ") + u':', QString(settings.btKey.size(), u'*'));
    } else if (settings.portName == kTcpPort) {
        SetText(kInterfaceId, u"TCP/IP"_s);
        first(Translate(u"Хост") + u':', settings.tcpHost);
        second(Translate(u"Порт") + u':', QString::number(settings.tcpPort));
    } else if (settings.portName.startsWith(u"COM")) {
        SetText(kInterfaceId, u"RS232"_s);
        first(Translate(u"Скорость"), QString::number(kSerialBaudRate));
    } else {
        SetText(kInterfaceId, settings.portName);
    }
}

/// A line without a label is hidden.
void CExchangeDialog::ShowLine(int labelId, int valueId, const QString& label,
                               const QString& value) {
    SetText(labelId, label);
    SetText(valueId, value);
    ShowControl(labelId, !label.isEmpty());
    ShowControl(valueId, !label.isEmpty());
}

void CExchangeDialog::OnEvent(const ExchangeEvent& event) {
    if (!m_open)
        return;
    if (event.stage == EXCH_EVENT_CLOSE_REQUEST) {
        Close();
    } else if (event.IsTransferEnd()) {
        m_display.ShowDone(event.stage);
        m_doneTimer.StartOnce(kDoneTextTime, [this] { m_display.ClearDone(); });
    } else {
        m_display.Show(event);
    }
}

void CExchangeDialog::OnCommand(int /*id*/) {
    Close();
}

bool CExchangeDialog::OnKeyDown(int virtualKey) {
    if (virtualKey == VK_ESCAPE)
        Close();
    return virtualKey == VK_ESCAPE;
}

void CExchangeDialog::Close() {
    if (!std::exchange(m_open, false))
        return;
    m_doneTimer.Stop();
    PostScreenCommand(SCREEN_CMD_BACK);
    platform::Sleep(kClosePause);
    platform::DrainAllInputMessages();
}

} // namespace ks
