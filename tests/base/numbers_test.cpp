#include "base/format.h"
#include "base/numbers.h"
#include "base/settings/ini_value.h"
#include "platform/literals.h"
#include "tests/support/comma_locale.h"
#include "tests/support/host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace ks::test {
namespace {

TEST(Numbers, IntegersAreReadUpToTheFirstOtherCharacterAndStopAtTheirLimits) {
    struct Case {
        const char* text;
        int64_t value;
        int32_t value32;
        int32_t low32;
    };
    const Case cases[] = {
        {" \t-12шт", -12, -12, -12},
        {"+7.9", 7, 7, 7},
        {"", 0, 0, 0},
        {"- 1", 0, 0, 0},
        {"0x10", 0, 0, 0},
        {"2147483647", INT32_MAX, INT32_MAX, INT32_MAX},
        {"2147483648", 2147483648, INT32_MAX, INT32_MIN},
        {"-2147483649", -2147483649, INT32_MIN, INT32_MAX},
        {"3000000000", 3000000000, INT32_MAX, -1294967296},
        {"4294967298", 4294967298, INT32_MAX, 2},
        {"99999999999", 99999999999, INT32_MAX, 1215752191},
        {"9223372036854775807", INT64_MAX, INT32_MAX, -1},
        {"9223372036854775808", INT64_MAX, INT32_MAX, -1},
        {"99999999999999999999", INT64_MAX, INT32_MAX, -1},
        {"-9223372036854775808", INT64_MIN, INT32_MIN, 0},
        {"-9223372036854775809", INT64_MIN, INT32_MIN, 0},
        {"-000000000000000000000000000042kg", -42, -42, -42},
        {"184467440737095516160", INT64_MAX, INT32_MAX, -1},
    };
    for (const auto& [text, value, value32, low32] : cases) {
        EXPECT_EQ(ParseInt64(text), value) << text;
        EXPECT_EQ(ParseInt64(QString::fromUtf8(text)), value) << text;
        EXPECT_EQ(ParseInt32(text), value32) << text;
        EXPECT_EQ(ParseInt32(QString::fromUtf8(text)), value32) << text;
        EXPECT_EQ(ParseLowInt32(QString::fromUtf8(text)), low32) << text;
    }
}

TEST(Numbers, ASettingIsReadIn32BitsAndThenCutToItsWidth) {
    const CIniFile ini = CIniFile::Parse("[S]\nbig = 4294967296\nhuge = 99999999999\n"
                                         "low = -99999999999\nttl = 300\nminus = -1\n");
    const auto read = [&](QStringView key, auto value) {
        ReadValue(ini, u"S", key, value);
        return value;
    };
    EXPECT_EQ(read(u"big", uint32_t{}), 2147483647U);
    EXPECT_EQ(read(u"huge", int32_t{}), INT32_MAX);
    EXPECT_EQ(read(u"low", int32_t{}), INT32_MIN);
    EXPECT_EQ(read(u"ttl", uint8_t{}), 44);
    EXPECT_EQ(read(u"minus", uint32_t{}), UINT32_MAX);
    EXPECT_EQ(ini.GetInt(u"S", u"huge"), INT32_MAX);
}

TEST(Numbers, RealsAreDecimalOnly) {
    const std::pair<const char*, double> cases[] = {
        {" 1.5кг", 1.5}, {"-.5", -0.5},
        {"+2.", 2},      {"1e3", 1000},
        {"1e", 1},       {"1,5", 1},
        {".", 0},        {"0x10", 0},
        {"inf", 0},      {"-nan", 0},
        {"+-1", 0},      {"1e-999", 0},
        {"", 0},         {"-1e999x", -HUGE_VAL},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseDouble(text), value) << text;
        EXPECT_EQ(ParseDouble(QString::fromUtf8(text)), value) << text;
    }
}

TEST(Numbers, PrintingRoundsOnlyExactTiesAwayFromZero) {
    const std::tuple<double, int, const char*> cases[] = {
        {2.5, 0, "3"},      {-0.5, 0, "-1"},        {99.5, 0, "100"},
        {0.125, 2, "0.13"}, {1.005, 2, "1.00"},     {0x1p50 + 0.25, 1, "1125899906842624.3"},
        {7, 3, "7.000"},    {-HUGE_VAL, 2, "-inf"}, {NAN, 2, "nan"},
    };
    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ(DoubleToTextA(value, decimals), text);
    EXPECT_EQ(DoubleToTextA(-1e308, 2).size(), 313u);

    EXPECT_EQ(DoubleToShortText(0.1 + 0.2, 6), u"0.3"_s);
    EXPECT_EQ(DoubleToShortText(100, 6), u"100"_s);
    EXPECT_EQ(DoubleToShortText(100, 0), u"100"_s);
    EXPECT_EQ(DoubleToShortText(-1e-9, 6), u"0"_s);
}

TEST(Numbers, Rounding) {
    const std::tuple<double, int64_t, int64_t> halves[] = {
        {2.5, 3, 2},
        {3.5, 4, 4},
        {-2.5, -3, -2},
        {-1.5, -2, -2},
        {2.51, 3, 3},
        {NAN, 0, 0},
        {1e30, INT64_MAX, INT64_MAX},
        {-1e30, INT64_MIN, INT64_MIN},
    };
    for (const auto& [value, away, even] : halves) {
        EXPECT_EQ(RoundHalfAwayFromZero(value), away) << value;
        EXPECT_EQ(RoundHalfToEven(value), even) << value;
    }

    const std::tuple<double, int, double, double> digits[] = {
        {1234.567, -2, 1234.57, 1234.57}, {1250, 2, 1300, 1200},
        {-0.125, -2, -0.13, -0.12},       {1e30, 0, 1e30, 1e30},
        {1.5, INT_MIN, 1.5, 1.5},         {1.5, INT_MAX, 0, 0},
    };
    for (const auto& [value, exponent, away, even] : digits) {
        EXPECT_DOUBLE_EQ(RoundToDigits(value, exponent), away);
        EXPECT_DOUBLE_EQ(RoundToDigitsHalfToEven(value, exponent), even);
    }
}

TEST(Numbers, ACommaLocaleChangesNothing) {
    const CommaLocale locale;
    EXPECT_EQ(ParseDouble(u"1234.5"), 1234.5);
    EXPECT_EQ(ParseDouble(u"1234,5"), 1234);
    EXPECT_EQ(DoubleToShortText(1234.5, 6), u"1234.5"_s);
    EXPECT_EQ(Format(u"%d %.2f %g", 1234567, 1234.5, 0.5), u"1234567 1234.50 0.5"_s);
}

template <typename T>
void ExpectAsPrintf(const std::string& format, T value) {
    char expected[400];
    std::snprintf(expected, sizeof expected, format.c_str(), value);
    EXPECT_EQ(FormatA(format, value), expected) << format;
}

TEST(Format, AgreesWithPrintfOnEveryMixOfFlagsWidthAndPrecision) {
    for (const std::string flags : {"%", "%-", "%+", "% ", "%0", "%+0", "%-0"}) {
        for (const std::string size : {"", "12", ".0", ".3", "12.4"}) {
            for (const char* letter : {"d", "u", "x", "X", "o", "hd"}) {
                for (const int value : {0, 7, -42, 70000, INT_MIN})
                    ExpectAsPrintf(flags + size + letter, value);
            }
            for (const char* letter : {"f", "e", "E", "g", "G"}) {
                for (const double value : {0.0, 3.14159, -1234.5678, 1e-7, 1e20})
                    ExpectAsPrintf(flags + size + letter, value);
            }
        }
    }
    for (const char* format : {"%#x", "%#08X", "%#o", "%c", "%-3c|"})
        ExpectAsPrintf(format, 65);
    for (const char* format : {"%6s", "%-6s|", "%.2s"})
        ExpectAsPrintf(format, "abc");
}

TEST(Format, LongIs32BitsAndTiesGoAwayFromZero) {
    const int64_t big = 0x1'8000'0000;
    EXPECT_EQ(Format(u"%ld %lu %I64d %lld", big, big, big, INT64_MIN),
              u"-2147483648 2147483648 6442450944 -9223372036854775808"_s);
    // Every size letter takes its width of the value, and only "ll", "I64" and "j" all of it.
    const int64_t bits = 0x1'8000'8080;
    const std::pair<const char16_t*, const char16_t*> sizes[] = {
        {u"%hhd %hhu %hhx", u"-128 128 80"},         {u"%hd %hu", u"-32640 32896"},
        {u"%I32d %I32u", u"-2147450752 2147516544"}, {u"%zd %zu", u"-2147450752 2147516544"},
        {u"%td %tx", u"-2147450752 80008080"},       {u"%Ld", u"-2147450752"},
        {u"%jd %ju", u"6442483840 6442483840"},      {u"%I64x %llX", u"180008080 180008080"},
    };
    for (const auto& [format, printed] : sizes)
        EXPECT_EQ(FormatList(format, {bits, bits, bits}), QStringView(printed))
            << QStringView(format).toString().toStdString();
    EXPECT_EQ(Format(u"%Lf", 2.5), u"2.500000"_s);
    EXPECT_EQ(Format(u"%.0f %.1e %.1g", 2.5, 1.25, 2.5), u"3 1.3e+00 3"_s);
}

TEST(Format, HostileFormatsAndMismatchedValuesAreHarmless) {
    EXPECT_EQ(Format(u"%n%*d%p %d%% %d %", 7), u"%n%*d%p 7% %d %"_s);
    EXPECT_EQ(Format(u"%s %s %d %d %.1f", 5, 2.5, u"%s", 2.9, 3), u"5 2.5 %s 2 3.0"_s);
    EXPECT_EQ(Format(u"%99999999999999d", 1).size(), FormatSpec::kMaxWidth);
    EXPECT_EQ(Format(u"%.99999999999e", 1.0).size(), FormatSpec::kMaxWidth + 6);
}

TEST(Format, ByteTextIsWindows1251OnBothSides) {
    EXPECT_EQ(Format(u"%s", std::string("\xC6")), u"Ж"_s);
    EXPECT_EQ(FormatA("\x98%s%c%02X", u"Ж"_s, '\xC6', '\xC6'), "\x98\xC6\xC6" + std::string("C6"));
}

} // namespace
} // namespace ks::test
