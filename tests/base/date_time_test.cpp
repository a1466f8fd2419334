#include "base/date_time.h"

#include "platform/literals.h"
#include "tests/support/host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ks::test {
namespace {

constexpr DateValue kMarch5 = 39877;
constexpr DateValue kMoment = kMarch5 + (14 * 3600 + 7 * 60 + 9) / 86400.0;

TEST(Dates, EveryStyle) {
    const char* const expected[] = {
        "05.03.2009",
        "05.03.09",
        "09.03.05",
        "05.мар.09",
        "05.мар.2009",
        "05.марта.2009",
        "14:07",
        "14:07:09",
        "05.03.2009 14:07",
        "05.03.09 14:07",
        "05.мар.2009 14:07",
        "05.марта.2009 14:07",
        "05.03.2009 14:07:09",
        "",
    };
    for (char16_t style = 0; style < std::size(expected); ++style) {
        const QString named{QChar(kDateStyleMarker) + QString(style)};
        EXPECT_EQ(FormatDateValueStyled(kMoment, named), expected[style]);
    }
    EXPECT_EQ(FormatDateValueStyled(kMoment, u"\r"), u"05.03.2009 14:07:09"_s);
    EXPECT_EQ(FormatDateTime(kMoment, {DateStyle::DateAndTime, u"/"_s, u"-"_s}),
              u"05/03/2009 14-07"_s);
    EXPECT_EQ(FormatDateTime(ParseDateValue(u"1.10.1999"), {DateStyle::DateShortYear}),
              u"01.10.99"_s);
}

TEST(Dates, TheDefaultTextReadsBack) {
    const std::pair<DateValue, const char*> cases[] = {
        {0, "0:00:00"},
        {0.375, "9:00:00"},
        {kMarch5, "05.03.2009"},
        {kMarch5 + 0.25, "05.03.2009 6:00:00"},
        {-1.25, "29.12.1899 6:00:00"},
        {-657434, "01.01.0100"},
        {2958465, "31.12.9999"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatDateValue(value), text);
        EXPECT_EQ(ParseDateValue(QString(text)), value) << text;
    }
    EXPECT_EQ(FormatDateValue(kMarch5 - 1e-7), u"05.03.2009"_s);
    for (const double outside : {2958465.5, -657435.0, double{NAN}, HUGE_VAL})
        EXPECT_EQ(FormatDateValue(outside), u"0:00:00"_s);
}

TEST(Dates, ShortFormsAreReadAndNonsenseGivesZero) {
    EXPECT_EQ(ParseDateValue(u" 5.3.09  6:00 "), kMarch5 + 0.25);
    EXPECT_EQ(ParseDateValue(u"2009-03-05"), kMarch5);
    EXPECT_EQ(ParseSystemTime(u"1/2/30").date(), QDate(1930, 2, 1));
    for (const char* text : {"", "вчера", "39877", "30.02.2009", "5.3", "5..2009", "5.3.2009.",
                             "5.3.2009 24:00", "5.3.2009 7", "1:2:3:4", "1.1.99999"}) {
        EXPECT_EQ(ParseDateValue(QString(text)), 0) << text;
    }
}

TEST(Dates, ASystemTimeKeepsItsWallClock) {
    const QDateTime moscow(QDate(2009, 3, 5), QTime(1, 2, 3), Qt::OffsetFromUTC, 3 * 3600);
    EXPECT_EQ(FormatSystemTime(moscow), u"05.03.2009 1:02:03"_s);
}

} // namespace
} // namespace ks::test
