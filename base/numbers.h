#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

/// Numbers as text, and rounding. Nothing here depends on the locale.
namespace ks {

/// The decimal integer that a text starts with: white space, a sign, then digits up to the first
/// other character. No digits give 0; a number beyond the type's range gives its nearest limit,
/// as the C library's conversions do ("99999999999" reads as INT32_MAX in 32 bits).
int64_t ParseInt64(QStringView text);
int64_t ParseInt64(std::string_view text);
int32_t ParseInt32(QStringView text);
int32_t ParseInt32(std::string_view text);

/// The low 32 bits of ParseInt64: how a script value fills a 32-bit target, so "4294967298" gives
/// 2 and "99999999999999999999" gives the low bits of INT64_MAX, -1.
int32_t ParseLowInt32(QStringView text);

/// The decimal real that a text starts with, with "." as the point and an optional exponent. No
/// digits give 0, and so do "inf", "nan" and "0x10"; a number that is too large gives infinity.
double ParseDouble(QStringView text);
double ParseDouble(std::string_view text);

QString Int64ToText(int64_t value);

/// Fixed-point text with exactly `decimals` places, as "%.*f" but with exact ties rounded away from
/// zero (2.5 gives "3"). Non-finite values read "inf", "-inf" and "nan".
QString DoubleToText(double value, int decimals);
std::string DoubleToTextA(double value, int decimals);

/// DoubleToText without trailing zeros after the point, or a point that is left last. A negative
/// value that rounds to zero reads "0".
QString DoubleToShortText(double value, int maxDecimals);

/// The conversions to an integer saturate at its limits; NaN gives 0.
int64_t TruncateToInt64(double value);
int64_t RoundHalfAwayFromZero(double value);
int64_t RoundHalfToEven(double value);

/// The nearest multiple of 10 to the power `exponent`: -2 keeps two decimals, 2 gives hundreds.
/// Halves go away from zero in the first function, to the even multiple in the second.
double RoundToDigits(double value, int exponent);
double RoundToDigitsHalfToEven(double value, int exponent);

/// A byte count for a signed 32-bit field, in which -1 means failure: at most 0x7FFFFFFF.
constexpr int32_t SaturateToInt32(int64_t size) {
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

} // namespace ks
