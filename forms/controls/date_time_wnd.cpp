#include "forms/controls/date_time_wnd.h"

#include "base/messages.h"
#include "forms/form_wnd.h"
#include "forms/model/component.h"
#include "platform/clock.h"
#include "platform/literals.h"
#include "platform/ui/drawing.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace ks {
namespace {

constexpr int8_t DISPLAY_DATE = 0;
constexpr int8_t DISPLAY_CUSTOM = 2;

constexpr char16_t kQuote = u'\'';

/// Qt takes two quotes in a row for a quote to show, so neighbouring literals must become one.
void AppendLiteral(QString& format, QStringView literal, bool joinsPrevious) {
    if (joinsPrevious && format.endsWith(kQuote)) {
        format.chop(1);
        literal = literal.mid(1);
    }
    format += literal;
}

} // namespace

QString ToPickerFormat(QStringView format) {
    QString result;
    bool afterOwnQuotes = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar letter = format[i];
        // Plain letters in a configuration, but fields to Qt.
        const bool needsQuotes = QStringView(u"aAz").contains(letter);
        if (letter == kQuote) {
            const qsizetype closing = format.indexOf(kQuote, i + 1);
            const qsizetype last = closing < 0 ? format.size() - 1 : closing;
            AppendLiteral(result, format.mid(i, last + 1 - i), afterOwnQuotes);
            i = last;
        } else if (needsQuotes) {
            AppendLiteral(result, u"'%1'"_s.arg(letter), true);
        } else if (letter == u't') {
            if (i == 0 || format[i - 1] != u't')
                result += u"AP";
        } else if (letter == u'm') {
            result += u'M';
        } else {
            result += letter == u'M' || letter == u'n' ? QChar(u'm') : letter;
        }
        afterOwnQuotes = needsQuotes;
    }
    return result;
}

CDateTimeWnd::CDateTimeWnd(CComponent& component, CFormWnd& form)
    : QDateTimeEdit(&form), CControl(*this, component, form) {
    const ComponentProperties& properties = Properties();
    setFont(CreateFontFromSpec(properties.textStyle.font));
    QPalette colors = platform::SystemPalette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        colors.setColor(group, QPalette::Base, platform::ToQColor(properties.backColor));
    setPalette(colors);

    setLocale(QLocale(QLocale::Russian));
    // A zone with summer time would lack an hour of every year.
    setTimeSpec(Qt::UTC);
    setMinimumDate({100, 1, 1});
    setWrapping(true);
    const int8_t kind = properties.layoutKind;
    const bool showsDate = kind == DISPLAY_DATE || kind == DISPLAY_CUSTOM;
    setDisplayFormat(showsDate ? u"dd.MM.yyyy"_s : u"H:mm:ss"_s);
    // Qt ignores a format without any field, which leaves the default.
    if (kind == DISPLAY_CUSTOM)
        setDisplayFormat(ToPickerFormat(properties.valueText));
    SetTime(ToDateValue(platform::LocalTime()));

    setCalendarPopup(showsDate && !properties.centerOrSpin);
    if (QCalendarWidget* calendar = calendarWidget()) {
        // The component's font could make it larger than the screen.
        calendar->setFont(CreateFontFromSpec({}));
        m_calendarPopup = calendar->window();
        m_calendarPopup->installEventFilter(this);
    }
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_timeAtDropDown)
            Notify(WM_KS_EDIT_CHANGED);
    });
}

DateValue CDateTimeWnd::GetTime() const {
    return ToDateValue(dateTime());
}

void CDateTimeWnd::SetTime(DateValue value) {
    const QSignalBlocker programWrite(this);
    setDateTime(ToDateTime(value));
    if (m_timeAtDropDown)
        m_timeAtDropDown = dateTime();
}

bool CDateTimeWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_calendarPopup && event->type() == QEvent::Show) {
        m_timeAtDropDown = dateTime();
    } else if (watched == m_calendarPopup && event->type() == QEvent::Hide) {
        // Later, since the calendar may still set the date as it goes.
        platform::PostTask(Handle(), [this] { OnCalendarClosed(); });
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void CDateTimeWnd::paintEvent(QPaintEvent* event) {
    QDateTimeEdit::paintEvent(event);
    QPainter painter(this);
    platform::FrameRect(painter, rect(), kBlack);
    if (calendarPopup()) {
        // Qt draws a field with a calendar as it draws a combo box, and its text over the rest.
        QStyleOptionComboBox field;
        field.initFrom(this);
        field.editable = true;
        const QRect button =
            style()->subControlRect(QStyle::CC_ComboBox, &field, QStyle::SC_ComboBoxArrow, this);
        platform::FillRect(painter, {button.x(), 0, 1, height()}, kBlack);
    } else {
        QStyleOptionSpinBox field;
        initStyleOption(&field);
        const auto part = [&](QStyle::SubControl control) {
            return style()->subControlRect(QStyle::CC_SpinBox, &field, control, this);
        };
        const QRect spin = part(QStyle::SC_SpinBoxUp) | part(QStyle::SC_SpinBoxDown);
        platform::FrameRect(painter, spin.adjusted(0, 1, -1, -1), kBlack);
    }
}

void CDateTimeWnd::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    if (IsFocusMove(*event))
        NotifyFocus(WM_KS_COMPONENT_ENTER);
}

void CDateTimeWnd::hideEvent(QHideEvent* event) {
    if (m_calendarPopup)
        m_calendarPopup->hide();
    QDateTimeEdit::hideEvent(event);
}

void CDateTimeWnd::OnCalendarClosed() {
    if (std::exchange(m_timeAtDropDown, std::nullopt).value_or(dateTime()) != dateTime())
        Notify(WM_KS_EDIT_CHANGED);
}

} // namespace ks
