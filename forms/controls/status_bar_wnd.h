#pragma once

#include "forms/controls/control.h"
#include "forms/controls/indicator_painting.h"
#include "platform/timer.h"

#include <QStringList>
#include <QWidget>

namespace ks {

/// A strip of indicators. WM_KS_STATUSBAR_REFRESH, posted to its handle, has it read one monitor
/// from the host: wParam 1 the exchange, 2 the servers, 3 the battery.
class CStatusBarWnd : public QWidget, public CControl {
public:
    CStatusBarWnd(CComponent& component, CFormWnd& form);

    void OnMessage(const Message& message) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Tick();

    StatusReadings m_readings;
    /// The texts of the clocks, which are repainted only when one of these changes.
    QStringList m_clockTexts;
    platform::CTimer m_timer;
};

} // namespace ks
