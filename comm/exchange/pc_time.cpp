#include "comm/exchange/pc_time.h"

#include "comm/exchange/exchange_frame.h"

#include <cstdlib>

namespace ks {
namespace {

constexpr int64_t kLargestOffsetMinutes = 14 * 60;
constexpr int kDaysInWeek = 7;

struct TimeFields {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, millisecond;

    [[nodiscard]] QTime Time() const { return {hour, minute, second, millisecond}; }
};

TimeFields ReadTimeFields(CByteReader& reader) {
    const auto next = [&reader] { return reader.Read<uint16_t>(); };
    return {next(), next(), next(), next(), next(), next(), next(), next()};
}

/// Standard time or daylight time.
struct Season {
    TimeFields start;
    /// Minutes to add to the local time to get UTC, beyond the zone's own.
    int32_t bias;
};

Season ReadSeason(CByteReader& reader) {
    (void)ReadPcString(reader); // The name: the terminal shows none.
    return {ReadTimeFields(reader), reader.Read<int32_t>()};
}

/// A rule without a year means the day-th (5: the last) such weekday of the month, every year.
QDateTime SeasonStart(const TimeFields& rule, int year) {
    if (rule.year != 0)
        return {QDate(rule.year, rule.month, rule.day), rule.Time(), Qt::UTC};
    const QDate first(year, rule.month, 1);
    int day = 1 + (rule.dayOfWeek + kDaysInWeek - first.dayOfWeek()) % kDaysInWeek +
              kDaysInWeek * (rule.day - 1);
    if (day > first.daysInMonth())
        day -= kDaysInWeek;
    return {QDate(year, rule.month, day), rule.Time(), Qt::UTC};
}

int32_t SeasonBias(const Season& standard, const Season& daylight, const QDateTime& wallClock) {
    const QDateTime summer = SeasonStart(daylight.start, wallClock.date().year());
    const QDateTime winter = SeasonStart(standard.start, wallClock.date().year());
    if (!summer.isValid() || !winter.isValid())
        return 0;
    const bool isSummer = summer < winter ? wallClock >= summer && wallClock < winter
                                          : wallClock >= summer || wallClock < winter;
    return isSummer ? daylight.bias : standard.bias;
}

} // namespace

QDateTime ReadPcTime(CByteReader& reader) {
    const int64_t bias = reader.Read<int32_t>();
    const Season standard = ReadSeason(reader);
    const Season daylight = ReadSeason(reader);
    const TimeFields local = ReadTimeFields(reader);
    const QDate date(local.year, local.month, local.day);
    if (!reader.Ok() || !date.isValid() || !local.Time().isValid())
        return {};
    const int64_t offset = -(bias + SeasonBias(standard, daylight, {date, local.Time(), Qt::UTC}));
    if (std::abs(offset) > kLargestOffsetMinutes)
        return {};
    return {date, local.Time(), Qt::OffsetFromUTC, static_cast<int>(offset * 60)};
}

} // namespace ks
