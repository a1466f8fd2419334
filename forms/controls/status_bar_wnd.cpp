#include "forms/controls/status_bar_wnd.h"

#include "base/messages.h"
#include "forms/form_host.h"
#include "forms/form_wnd.h"
#include "forms/model/component.h"
#include "platform/clock.h"
#include "platform/ui/drawing.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace ks {

CStatusBarWnd::CStatusBarWnd(CComponent& component, CFormWnd& form)
    : QWidget(&form), CControl(*this, component, form) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStatusBarWnd::OnMessage(const Message& message) {
    if (message.number != WM_KS_STATUSBAR_REFRESH || !IsAttached())
        return;
    const StatusReadings before = m_readings;
    switch (static_cast<MonitorKind>(message.wParam)) {
    case MonitorKind::Exchange:
        m_readings.exchangeState = Host().GetMonitoredExchangeState();
        break;
    case MonitorKind::Servers: {
        const std::vector<bool> states = Host().GetServerStates();
        m_readings.servers = static_cast<int>(states.size());
        m_readings.reachableServers = static_cast<int>(std::ranges::count(states, true));
        break;
    }
    case MonitorKind::Battery: {
        const BatteryReading battery = Host().GetBattery();
        m_readings.batteryPercent = battery.percent;
        m_readings.isExternalPower = battery.isExternalPower;
        break;
    }
    }
    if (m_readings != before)
        update();
}

void CStatusBarWnd::paintEvent(QPaintEvent*) {
    const ComponentProperties& bar = Properties();
    QPainter painter(this);
    platform::FillRect(painter, rect(), bar.backColor);
    // Under the indicators: one that no longer fits covers the frame's left side too.
    platform::FrameRect(painter, rect(), bar.frameColor);
    const QRect inner = platform::Shrunk(rect(), 1);
    int x = platform::EndX(inner);
    for (const Indicator& indicator : bar.indicators) {
        if (x <= 0)
            break;
        const int width = std::clamp<int>(indicator.width, 0, INT16_MAX);
        x -= width;
        PaintIndicator(painter, {x, inner.y(), width, inner.height()}, indicator, m_readings,
                       bar.backColor, Host().GetPictures());
    }
}

void CStatusBarWnd::showEvent(QShowEvent*) {
    Tick();
    if (!m_clockTexts.isEmpty())
        m_timer.Start(1s, [this] { Tick(); });
}

void CStatusBarWnd::hideEvent(QHideEvent*) {
    m_timer.Stop();
}

void CStatusBarWnd::Tick() {
    if (!IsAttached())
        return;
    m_readings.time = ToDateValue(platform::LocalTime());
    QStringList texts;
    for (const Indicator& indicator : Properties().indicators) {
        if (const auto* clock = std::get_if<ClockIndicator>(&indicator.kind))
            texts.append(FormatDateTime(m_readings.time, clock->format));
    }
    if (std::exchange(m_clockTexts, texts) != texts)
        update();
}

} // namespace ks
