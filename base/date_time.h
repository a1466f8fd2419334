#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace ks {

/// Days since 30 December 1899, with the time of day as the fraction; before that day the fraction
/// still counts forward from midnight. It knows no time zone. Outside the years 100 to 9999, and
/// for NaN, the functions below take it as 0.
using DateValue = double;

/// The date and time that `dateTime` shows in its own zone; 0 when it is invalid.
DateValue ToDateValue(const QDateTime& dateTime);

/// To the nearest second, and in UTC, where every wall-clock time exists.
QDateTime ToDateTime(DateValue value);

/// The numbering that date arguments, table columns and date fields share. The examples show
/// 5 March 2009, 14:07:09.
enum class DateStyle : int {
    Date = 0,                 ///< 05.03.2009
    DateShortYear = 1,        ///< 05.03.09
    YearFirst = 2,            ///< 09.03.05
    ShortMonthShortYear = 3,  ///< 05.мар.09
    ShortMonth = 4,           ///< 05.мар.2009
    FullMonth = 5,            ///< 05.марта.2009
    Time = 6,                 ///< 14:07
    TimeWithSeconds = 7,      ///< 14:07:09
    DateAndTime = 8,          ///< 05.03.2009 14:07
    DateShortYearAndTime = 9, ///< 05.03.09 14:07
    ShortMonthAndTime = 10,   ///< 05.мар.2009 14:07
    FullMonthAndTime = 11,    ///< 05.марта.2009 14:07
    Default = 12,             ///< As FormatDateValue; the separators do not apply.
};

struct DateTimeFormat {
    DateStyle style = DateStyle::Default;
    QString dateSeparator = QStringLiteral(".");
    QString timeSeparator = QStringLiteral(":");
};

/// A format text that starts with this character names a style by the code of its second one.
constexpr char16_t kDateStyleMarker = 13;

/// The default text, "05.03.2009 9:07:09": the time alone on day 0, else the date alone at
/// midnight.
QString FormatDateValue(DateValue value);

/// FormatDateValue of the date and time that `dateTime` shows.
QString FormatSystemTime(const QDateTime& dateTime);

/// Month names are translated. A style that is none of the above gives an empty text.
QString FormatDateTime(DateValue value, const DateTimeFormat& format);

/// In the style that `formatText` names (see kDateStyleMarker), else in the default one.
QString FormatDateValueStyled(DateValue value, QStringView formatText);

/// Reads "d.m.y", "h:m[:s]" or both. Two-digit years mean 1930 to 2029; "/" and "-" may stand for
/// the points, and a date that starts with a four-digit year is read as "y-m-d". Anything else
/// gives 0.
DateValue ParseDateValue(QStringView text);

/// ToDateTime of ParseDateValue.
QDateTime ParseSystemTime(QStringView text);

} // namespace ks
