#pragma once

#include "base/date_time.h"
#include "forms/controls/control.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QString>

#include <optional>

namespace ks {

/// A date or time with spin buttons or a drop-down calendar. It starts at the terminal's time, and
/// keeps the part of its value that it does not show.
class CDateTimeWnd : public QDateTimeEdit, public CControl {
public:
    CDateTimeWnd(CComponent& component, CFormWnd& form);

    [[nodiscard]] DateValue GetTime() const;
    /// Reports no change.
    void SetTime(DateValue value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnCalendarClosed();

    /// Null for a field with spin buttons.
    QWidget* m_calendarPopup = nullptr;
    /// Set while the calendar is open.
    std::optional<QDateTime> m_timeAtDropDown;
};

/// A configuration writes "m" for the month and "M" or "n" for minutes; this gives Qt's form of
/// such a format. Text in single quotes stays as it is.
[[nodiscard]] QString ToPickerFormat(QStringView format);

} // namespace ks
