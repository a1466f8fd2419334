#include "base/numbers.h"

#include "base/code_pages.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ks {
namespace {

std::u16string_view Units(QStringView text) {
    return {text.utf16(), static_cast<size_t>(text.size())};
}

bool IsDigit(int character) {
    return character >= '0' && character <= '9';
}

/// Removes the white space and the sign before a number; true when that was a minus.
template <typename Char>
bool TakeSign(std::basic_string_view<Char>& text) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return negative;
}

/// Stops at the limits, as the C library's conversions do: the digits after the magnitude has
/// passed what either sign can hold change nothing.
template <typename Char>
int64_t ParseInteger(std::basic_string_view<Char> text) {
    constexpr uint64_t kLargestMagnitude = uint64_t{INT64_MAX} + 1;
    const bool negative = TakeSign(text);
    uint64_t magnitude = 0;
    for (size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        if (magnitude > (kLargestMagnitude - digit) / 10)
            return negative ? INT64_MIN : INT64_MAX;
        magnitude = magnitude * 10 + digit;
    }
    if (magnitude == kLargestMagnitude)
        return negative ? INT64_MIN : INT64_MAX;
    const auto value = static_cast<int64_t>(magnitude);
    return negative ? -value : value;
}

int32_t SaturateInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

double ParseUnsignedReal(std::string_view text) {
    // from_chars would also take "inf", "nan" and a second sign.
    if (text.empty() || (!IsDigit(text.front()) && text.front() != '.'))
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Unlike from_chars, Qt tells overflow (infinity) from underflow (0).
    if (error == std::errc::result_out_of_range)
        return QString::fromLatin1(text.data(), end - text.data()).toDouble();
    return value;
}

/// Rounds exact ties to even.
std::string FixedDigits(double magnitude, int decimals) {
    constexpr int kMaxWholeDigits = std::numeric_limits<double>::max_exponent10 + 1;
    std::string digits(kMaxWholeDigits + 1 + decimals, '\0');
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                       std::chars_format::fixed, decimals);
    digits.resize(written.ptr - digits.data());
    return digits;
}

/// A binary fraction lies halfway between two numbers of d decimals exactly when it is an odd
/// multiple of 2 to the power -(d + 1).
bool IsExactTie(double magnitude, int decimals) {
    return std::fmod(std::ldexp(magnitude, decimals + 1), 2) == 1;
}

std::string RoundTieUp(double magnitude, int decimals) {
    std::string digits = FixedDigits(magnitude, decimals + 1);
    digits.erase(digits.size() - (decimals == 0 ? 2 : 1));
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit == '9') {
            *digit = '0';
        } else if (*digit != '.') {
            ++*digit;
            return digits;
        }
    }
    return '1' + digits;
}

/// What rounding gives when its scale is beyond the range of doubles.
double RoundedBeyondRange(double value, int exponent) {
    return exponent > 0 && std::isfinite(value) ? 0 : value;
}

} // namespace

int64_t ParseInt64(QStringView text) {
    return ParseInteger(Units(text));
}

int64_t ParseInt64(std::string_view text) {
    return ParseInteger(text);
}

int32_t ParseInt32(QStringView text) {
    return SaturateInt32(ParseInt64(text));
}

int32_t ParseInt32(std::string_view text) {
    return SaturateInt32(ParseInt64(text));
}

int32_t ParseLowInt32(QStringView text) {
    return static_cast<int32_t>(ParseInt64(text));
}

double ParseDouble(QStringView text) {
    return ParseDouble(WideToAnsi(text));
}

double ParseDouble(std::string_view text) {
    const bool negative = TakeSign(text);
    const double magnitude = ParseUnsignedReal(text);
    return negative && magnitude != 0 ? -magnitude : magnitude;
}

QString Int64ToText(int64_t value) {
    return QString::number(value);
}

QString DoubleToText(double value, int decimals) {
    return AnsiToWide(DoubleToTextA(value, decimals));
}

std::string DoubleToTextA(double value, int decimals) {
    if (std::isnan(value))
        return "nan";
    decimals = std::max(decimals, 0);
    const double magnitude = std::abs(value);
    const std::string digits = IsExactTie(magnitude, decimals) ? RoundTieUp(magnitude, decimals)
                                                               : FixedDigits(magnitude, decimals);
    return value < 0 ? '-' + digits : digits;
}

QString DoubleToShortText(double value, int maxDecimals) {
    const std::string full = DoubleToTextA(value, maxDecimals);
    const std::string_view text =
        maxDecimals > 0 ? TrimRightA(TrimRightA(full, "0"), ".") : std::string_view(full);
    return AnsiToWide(text == "-0" ? "0" : text);
}

int64_t TruncateToInt64(double value) {
    constexpr double kLimit = 0x1p63;
    if (std::isnan(value))
        return 0;
    if (std::abs(value) >= kLimit)
        return value > 0 ? INT64_MAX : INT64_MIN;
    return static_cast<int64_t>(value);
}

int64_t RoundHalfAwayFromZero(double value) {
    return TruncateToInt64(std::round(value));
}

int64_t RoundHalfToEven(double value) {
    return TruncateToInt64(std::nearbyint(value));
}

double RoundToDigits(double value, int exponent) {
    const double scale = std::pow(10.0, -static_cast<double>(exponent));
    const double magnitude = std::floor(std::abs(value) * scale + 0.5) / scale;
    if (!std::isfinite(magnitude))
        return RoundedBeyondRange(value, exponent);
    return value < 0 && magnitude != 0 ? -magnitude : magnitude;
}

double RoundToDigitsHalfToEven(double value, int exponent) {
    const double steps = std::nearbyint(value * std::pow(10.0, -static_cast<double>(exponent)));
    const double rounded = steps * std::pow(10.0, exponent);
    return std::isfinite(rounded) ? rounded : RoundedBeyondRange(value, exponent);
}

} // namespace ks
