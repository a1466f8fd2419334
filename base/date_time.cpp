#include "base/date_time.h"

#include "base/format.h"
#include "base/numbers.h"
#include "base/translate.h"

#include <array>
#include <cmath>
#include <optional>

namespace ks {
namespace {

constexpr qint64 kJulianDayZero = 2415019; // 30 December 1899
constexpr DateValue kFirstDate = -657434;
constexpr DateValue kLastDate = 2958465;
constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kFirstYear = 100;
constexpr int kCenturyPivot = 30;

constexpr QStringView kShortMonths[] = {u"янв", u"фев", u"мар", u"апр", u"май", u"июн",
                                        u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};

// October's misspelling is a key of the translation catalogue.
constexpr QStringView kGenitiveMonths[] = {u"января",   u"февраля",  u"марта",  u"апреля",
                                           u"мая",      u"июня",     u"июля",   u"августа",
                                           u"сентября", u"октябтря", u"ноября", u"декабря"};

/// By style, in the letters of FieldText.
constexpr std::string_view kStylePatterns[] = {
    "d.m.Y", "d.m.y", "y.m.d",     "d.b.y",     "d.b.Y",     "d.B.Y",
    "H:M",   "H:M:S", "d.m.Y H:M", "d.m.y H:M", "d.b.Y H:M", "d.B.Y H:M",
};

QString FieldText(char field, QDate date, QTime time, const DateTimeFormat& format) {
    const auto twoDigits = [](int number) { return Format(u"%02d", number); };
    switch (field) {
    case 'd': return twoDigits(date.day());
    case 'm': return twoDigits(date.month());
    case 'b': return Translate(kShortMonths[date.month() - 1]);
    case 'B': return Translate(kGenitiveMonths[date.month() - 1]);
    case 'y': return twoDigits(date.year() % 100);
    case 'Y': return Int64ToText(date.year());
    case 'H': return twoDigits(time.hour());
    case 'M': return twoDigits(time.minute());
    case 'S': return twoDigits(time.second());
    case '.': return format.dateSeparator;
    case ':': return format.timeSeparator;
    default: return QChar::fromLatin1(field);
    }
}

QDate DayZero() {
    return QDate::fromJulianDay(kJulianDayZero);
}

DateValue ToDateValue(QDate date, QTime time) {
    const auto days = static_cast<double>(DayZero().daysTo(date));
    const double fraction = QTime(0, 0).secsTo(time) / double{kSecondsPerDay};
    return days < 0 ? days - fraction : days + fraction;
}

/// Up to three numbers of at most four digits, joined by separators.
struct NumberGroup {
    std::array<int, 3> values{};
    std::array<int, 3> digits{};
    size_t count = 0;
};

std::optional<NumberGroup> ParseGroup(QStringView text, QStringView separators) {
    NumberGroup group;
    size_t index = 0;
    for (const QChar character : text) {
        if (character >= u'0' && character <= u'9' && group.digits[index] < 4) {
            group.values[index] = group.values[index] * 10 + (character.unicode() - u'0');
            ++group.digits[index];
            group.count = index + 1;
        } else if (separators.contains(character) && group.count > index && index < 2) {
            ++index;
        } else {
            return std::nullopt;
        }
    }
    return group.count > index ? std::optional(group) : std::nullopt;
}

QDate ParseDate(QStringView text) {
    const auto group = ParseGroup(text, u"./-");
    if (!group || group->count != 3)
        return {};
    const size_t yearIndex = group->digits[0] == 4 ? 0 : 2;
    int year = group->values[yearIndex];
    if (group->digits[yearIndex] <= 2)
        year += year < kCenturyPivot ? 2000 : 1900;
    return year < kFirstYear ? QDate()
                             : QDate(year, group->values[1], group->values[2 - yearIndex]);
}

QTime ParseTime(QStringView text) {
    const auto group = ParseGroup(text, u":");
    if (!group || group->count < 2)
        return {};
    return {group->values[0], group->values[1], group->values[2]};
}

} // namespace

DateValue ToDateValue(const QDateTime& dateTime) {
    return dateTime.isValid() ? ToDateValue(dateTime.date(), dateTime.time()) : 0;
}

QDateTime ToDateTime(DateValue value) {
    // Written so that NaN, which passes no comparison, is refused too.
    if (!(value >= kFirstDate && value <= kLastDate)) // NOLINT(readability-simplify-boolean-expr)
        value = 0;
    const double days = std::trunc(value);
    return QDateTime(DayZero().addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::UTC)
        .addSecs(std::llround(std::abs(value - days) * kSecondsPerDay));
}

QString FormatDateValue(DateValue value) {
    const QDateTime dateTime = ToDateTime(value);
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString timeText = Format(u"%d:%02d:%02d", time.hour(), time.minute(), time.second());
    if (date == DayZero())
        return timeText;
    const QString dateText = Format(u"%02d.%02d.%04d", date.day(), date.month(), date.year());
    return time == QTime(0, 0) ? dateText : dateText + u' ' + timeText;
}

QString FormatSystemTime(const QDateTime& dateTime) {
    return FormatDateValue(ToDateValue(dateTime));
}

QString FormatDateTime(DateValue value, const DateTimeFormat& format) {
    if (format.style == DateStyle::Default)
        return FormatDateValue(value);
    const auto style = static_cast<size_t>(format.style);
    if (style >= std::size(kStylePatterns))
        return {};
    const QDateTime dateTime = ToDateTime(value);
    QString text;
    for (const char field : kStylePatterns[style])
        text += FieldText(field, dateTime.date(), dateTime.time(), format);
    return text;
}

QString FormatDateValueStyled(DateValue value, QStringView formatText) {
    DateTimeFormat format;
    if (formatText.size() >= 2 && formatText[0] == kDateStyleMarker)
        format.style = static_cast<DateStyle>(formatText[1].unicode());
    return FormatDateTime(value, format);
}

DateValue ParseDateValue(QStringView text) {
    text = text.trimmed();
    QDate date = DayZero();
    QTime time(0, 0);
    if (const qsizetype blank = text.indexOf(u' '); blank >= 0) {
        date = ParseDate(text.first(blank));
        time = ParseTime(text.sliced(blank).trimmed());
    } else if (text.contains(u':')) {
        time = ParseTime(text);
    } else {
        date = ParseDate(text);
    }
    return date.isValid() && time.isValid() ? ToDateValue(date, time) : 0;
}

QDateTime ParseSystemTime(QStringView text) {
    return ToDateTime(ParseDateValue(text));
}

} // namespace ks
