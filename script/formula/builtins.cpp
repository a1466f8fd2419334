#include "script/formula/builtins.h"

#include "base/code_pages.h"
#include "base/format.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace ks {
namespace {

using Call = const CBuiltinCall&;

// These turn a plain function into a built-in. Arguments are read from left to right, so that the
// error of the last read that failed is the one that stays.

QString ToText(Call call, double value) {
    return call.FormatNumber(value);
}

QString ToText(Call, std::integral auto value) {
    return Int64ToText(static_cast<int64_t>(value));
}

QString ToText(Call, QString text) {
    return text;
}

template <auto function>
QString OfReal(Call call) {
    return ToText(call, function(call.Real(0)));
}

template <auto function>
QString OfReals(Call call) {
    const double a = call.Real(0);
    return ToText(call, function(a, call.Real(1)));
}

template <auto function>
QString OfInteger(Call call) {
    return ToText(call, function(call.Integer(0)));
}

template <auto function>
QString OfIntegers(Call call) {
    const int64_t a = call.Integer(0);
    return ToText(call, function(a, call.Integer(1)));
}

template <auto function>
QString OfText(Call call) {
    return ToText(call, function(call.Text(0)));
}

template <auto function>
QString OfTexts(Call call) {
    const QString a = call.Text(0);
    return ToText(call, function(a, call.Text(1)));
}

template <auto round>
QString RoundedToDigits(Call call) {
    const double value = call.Real(0);
    return call.FormatNumber(round(value, static_cast<int32_t>(call.Integer(1))));
}

template <auto isBetter>
QString Extreme(Call call) {
    double best = call.Real(0);
    for (int position = 1; position < call.Count(); ++position) {
        if (const double value = call.Real(position); isBetter(value, best))
            best = value;
    }
    return call.FormatNumber(best);
}

QString Identity(Call call) {
    return call.Count() > 0 ? call.Text(0) : QString();
}

QString And(Call call) {
    return ToText(call, call.Integer(0) != 0 && call.Integer(1) != 0);
}

QString Or(Call call) {
    return ToText(call, call.Integer(0) != 0 || call.Integer(1) != 0);
}

QString Pi(Call call) {
    return call.FormatNumber(std::numbers::pi);
}

QString E(Call call) {
    return call.FormatNumber(std::numbers::e);
}

int64_t ShiftLeft(int64_t value, int64_t count) {
    const auto bits = static_cast<uint8_t>(count);
    return bits < 64 ? value << bits : 0;
}

int64_t ShiftRight(int64_t value, int64_t count) {
    return value >> std::min<int>(static_cast<uint8_t>(count), 63);
}

QString Substring(Call call) {
    const QString text = call.Text(0);
    const int start = std::max(static_cast<int32_t>(call.Integer(1)), 0);
    const int length = std::max(static_cast<int32_t>(call.Integer(2)), 0);
    return text.mid(start, length);
}

QString Replace(Call call) {
    QString text = call.Text(0);
    const QString before = call.Text(1);
    const QString after = call.Text(2);
    return before.isEmpty() ? text : text.replace(before, after);
}

int64_t Find(const QString& text, const QString& part) {
    return part.isEmpty() ? 0 : text.indexOf(part);
}

int Compare(const QString& a, const QString& b) {
    return std::clamp(a.compare(b), -1, 1);
}

QString Character(int64_t code) {
    const auto unit = static_cast<char16_t>(code);
    return unit != 0 ? QString(QChar(unit)) : QString();
}

int CharacterCode(const QString& text) {
    return text.isEmpty() ? 0 : static_cast<int8_t>(WideCharToWin1251(text.front().unicode()));
}

/// The length of the conversion that `text` starts with: "%%", or up to the next d, f or s.
/// 0 when there is none.
qsizetype ConversionLength(QStringView text) {
    if (text.startsWith(u"%%"))
        return 2;
    const auto* last = std::ranges::find_first_of(text, QStringView(u"dfs"));
    return last != text.end() ? last - text.begin() + 1 : 0;
}

QString FormatArgument(Call call, int position, const FormatSpec& spec) {
    switch (spec.kind) {
    case FormatSpec::Kind::Integer: return FormatValue(spec, call.Integer(position));
    case FormatSpec::Kind::Real: return FormatValue(spec, call.Real(position));
    default: return FormatValue(spec, call.Text(position));
    }
}

QString FormatArguments(Call call) {
    const QString format = call.Text(0);
    QString result;
    QStringView rest = format;
    int next = 1;
    for (qsizetype percent; (percent = rest.indexOf(u'%')) >= 0;) {
        const qsizetype length = ConversionLength(rest.sliced(percent));
        if (length == 0)
            break;
        const QStringView conversion = rest.sliced(percent, length);
        result += rest.first(percent);
        rest = rest.sliced(percent + length);

        const std::optional<FormatSpec> spec = ParseFormatSpec(conversion);
        if (conversion == u"%%")
            result += u'%';
        else if (spec && spec->length == length && next < call.Count())
            result += FormatArgument(call, next++, *spec);
        else
            result += conversion;
    }
    return result += rest;
}

// Neither the standard functions, which are overloaded, nor ones with default arguments can be
// named as template arguments.
constexpr auto kPower = [](double a, double b) { return std::pow(a, b); };
constexpr auto kExp = [](double a) { return std::exp(a); };
constexpr auto kLn = [](double a) { return std::log(a); };
constexpr auto kLog10 = [](double a) { return std::log10(a); };
constexpr auto kLog = [](double a, double base) { return std::log(a) / std::log(base); };
constexpr auto kSin = [](double a) { return std::sin(a); };
constexpr auto kCos = [](double a) { return std::cos(a); };
constexpr auto kTan = [](double a) { return std::tan(a); };
constexpr auto kCot = [](double a) { return std::cos(a) / std::sin(a); };
constexpr auto kArcSin = [](double a) { return std::asin(a); };
constexpr auto kArcCos = [](double a) { return std::acos(a); };
constexpr auto kArcTan = [](double a) { return std::atan(a); };
constexpr auto kArcCot = [](double a) { return std::numbers::pi / 2 - std::atan(a); };
constexpr auto kTruncate = [](double a) { return static_cast<double>(TruncateToInt64(a)); };
constexpr auto kCeiling = [](double a) { return std::ceil(a); };
constexpr auto kFloor = [](double a) { return std::floor(a); };
constexpr auto kAbsolute = [](double a) { return std::fabs(a); };
constexpr auto kLength = [](const QString& a) { return a.size(); };
constexpr auto kJoin = [](const QString& a, const QString& b) -> QString { return a + b; };
constexpr auto kTrimLeft = [](const QString& a) { return TrimLeftW(a); };
constexpr auto kTrimRight = [](const QString& a) { return TrimRightW(a); };
constexpr auto kTrim = [](const QString& a) { return TrimW(a); };

constexpr int kAny = std::numeric_limits<int>::max();

/// By ascending id.
constexpr FormulaBuiltin kBuiltins[] = {
    {-1, 0, kAny, Identity},
    {1, 2, 2, OfReals<std::plus{}>},
    {2, 2, 2, OfReals<std::minus{}>},
    {3, 2, 2, OfReals<std::multiplies{}>},
    {4, 2, 2, OfReals<std::divides{}>},
    {5, 1, 1, OfReal<std::negate{}>},
    {10, 2, 2, OfReals<std::equal_to{}>},
    {11, 2, 2, OfReals<std::not_equal_to{}>},
    {12, 2, 2, OfReals<std::greater{}>},
    {13, 2, 2, OfReals<std::greater_equal{}>},
    {14, 2, 2, OfReals<std::less{}>},
    {15, 2, 2, OfReals<std::less_equal{}>},
    {16, 2, 2, And},
    {17, 2, 2, Or},
    {18, 1, 2, OfInteger<std::logical_not{}>}, // a second argument is allowed and never read
    {19, 2, 2, OfIntegers<std::bit_and{}>},
    {20, 2, 2, OfIntegers<std::bit_or{}>},
    {21, 1, 1, OfInteger<std::bit_not{}>},
    {22, 2, 2, OfIntegers<std::bit_xor{}>},
    {23, 2, 2, OfIntegers<ShiftLeft>},
    {24, 2, 2, OfIntegers<ShiftRight>},
    {200000, 2, 2, OfReals<kPower>},
    {200001, 1, 1, OfReal<kExp>},
    {200002, 1, 1, OfReal<kLn>},
    {200003, 1, 1, OfReal<kLog10>},
    {200004, 2, 2, OfReals<kLog>},
    {200005, 1, 1, OfReal<kSin>},
    {200006, 1, 1, OfReal<kCos>},
    {200007, 1, 1, OfReal<kTan>},
    {200008, 1, 1, OfReal<kCot>},
    {200009, 1, 1, OfReal<kArcSin>},
    {200010, 1, 1, OfReal<kArcCos>},
    {200011, 1, 1, OfReal<kArcTan>},
    {200012, 1, 1, OfReal<kArcCot>},
    {200013, 2, kAny, Extreme<std::less{}>},
    {200014, 2, kAny, Extreme<std::greater{}>},
    {200015, 1, 1, OfReal<kTruncate>},
    {200016, 1, 1, OfReal<kCeiling>},
    {200017, 1, 1, OfReal<kFloor>},
    {200018, 1, 1, OfReal<RoundHalfAwayFromZero>},
    {200019, 1, 1, OfReal<RoundHalfToEven>},
    {200020, 2, 2, RoundedToDigits<RoundToDigits>},
    {200021, 2, 2, RoundedToDigits<RoundToDigitsHalfToEven>},
    {200022, 0, 0, Pi},
    {200023, 0, 0, E},
    {200024, 1, 1, OfReal<kAbsolute>},
    {200025, 1, 1, OfText<kLength>},
    {200026, 3, 3, Substring},
    {200027, 2, 2, OfTexts<kJoin>},
    {200028, 2, 2, OfTexts<Find>},
    {200029, 3, 3, Replace},
    {200030, 2, 2, OfTexts<Compare>},
    {200031, 1, 1, OfText<kTrimLeft>},
    {200032, 1, 1, OfText<kTrimRight>},
    {200033, 1, 1, OfText<kTrim>},
    {200034, 2, kAny, FormatArguments},
    {200035, 1, 1, OfText<ToUpperW>},
    {200036, 1, 1, OfText<ToLowerW>},
    {200037, 1, 1, OfInteger<Character>},
    {200038, 1, 1, OfText<CharacterCode>},
};

static_assert(std::ranges::is_sorted(kBuiltins, {}, &FormulaBuiltin::id));

} // namespace

QString CBuiltinCall::Text(int position) const {
    const auto& argument = m_arguments[position];
    if (const auto* earlierResult = std::get_if<const QString*>(&argument))
        return **earlierResult;
    return m_host.ReadFormulaArgument(*std::get<const COperand*>(argument));
}

const FormulaBuiltin* FindFormulaBuiltin(int id) {
    const auto* row = std::ranges::lower_bound(kBuiltins, id, {}, &FormulaBuiltin::id);
    return row != std::end(kBuiltins) && row->id == id ? row : nullptr;
}

} // namespace ks
