#include "base/format.h"

#include "base/code_pages.h"
#include "base/numbers.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace ks {
namespace {

using Kind = FormatSpec::Kind;

constexpr int kDefaultPrecision = 6;

constexpr std::pair<QStringView, bool FormatSpec::*> kFlags[] = {
    {u"-", &FormatSpec::leftAlign}, {u"+", &FormatSpec::plusSign},  {u" ", &FormatSpec::blankSign},
    {u"0", &FormatSpec::zeroPad},   {u"#", &FormatSpec::alternate},
};

/// The widths of a 32-bit terminal, where long, size_t and ptrdiff_t take 32 bits and intmax_t 64.
/// "L" sizes a real, so an integer keeps its 32 bits. Longer letters come first.
constexpr std::pair<QStringView, int> kSizes[] = {
    {u"I64", 64}, {u"I32", 32}, {u"ll", 64}, {u"l", 32}, {u"hh", 8},
    {u"h", 16},   {u"j", 64},   {u"z", 32},  {u"t", 32}, {u"L", 32}};

constexpr std::pair<QStringView, Kind> kLetters[] = {
    {u"diuxXo", Kind::Integer},
    {u"feEgG", Kind::Real},
    {u"sS", Kind::Text},
    {u"cC", Kind::Character},
};

bool Take(QStringView& text, QStringView prefix) {
    const bool found = text.startsWith(prefix);
    if (found)
        text = text.sliced(prefix.size());
    return found;
}

bool TakeFlag(QStringView& text, FormatSpec& spec) {
    for (const auto& [flag, member] : kFlags) {
        if (Take(text, flag)) {
            spec.*member = true;
            return true;
        }
    }
    return false;
}

int TakeWidth(QStringView& text) {
    int width = 0;
    for (; !text.isEmpty() && text.front() >= u'0' && text.front() <= u'9'; text = text.sliced(1))
        width = std::min(width * 10 + (text.front().unicode() - u'0'), FormatSpec::kMaxWidth);
    return width;
}

int TakeSize(QStringView& text) {
    for (const auto& [letters, bits] : kSizes) {
        if (Take(text, letters))
            return bits;
    }
    return FormatSpec().bits;
}

/// Fills the width: blanks go outside the sign or prefix, zeros between it and the body.
QString Pad(const FormatSpec& spec, QStringView prefix, const QString& body, bool withZeros) {
    const qsizetype bodyWidth = spec.width - prefix.size();
    if (spec.leftAlign)
        return body.leftJustified(bodyWidth).prepend(prefix);
    if (withZeros)
        return body.rightJustified(bodyWidth, u'0').prepend(prefix);
    return QString(body).prepend(prefix).rightJustified(spec.width);
}

QStringView SignText(const FormatSpec& spec, bool negative) {
    return negative ? u"-" : spec.plusSign ? u"+" : spec.blankSign ? u" " : u"";
}

QString FormatText(const FormatSpec& spec, QStringView text) {
    if (spec.kind == Kind::Text && spec.precision)
        text = text.left(*spec.precision);
    return Pad(spec, {}, text.toString(), spec.zeroPad);
}

QString FormatInteger(const FormatSpec& spec, int64_t value) {
    const bool isSigned = spec.letter == 'd' || spec.letter == 'i';
    const int base = spec.letter == 'o' ? 8 : spec.letter == 'x' || spec.letter == 'X' ? 16 : 10;
    const uint64_t mask = UINT64_MAX >> (64 - spec.bits);
    const auto bits = static_cast<uint64_t>(value);
    const bool negative = isSigned && (bits >> (spec.bits - 1) & 1) != 0;
    const uint64_t magnitude = (negative ? 0 - bits : bits) & mask;

    QString digits;
    if (magnitude != 0 || spec.precision != 0)
        digits = QString::number(magnitude, base).rightJustified(spec.precision.value_or(0), u'0');
    if (spec.letter == 'X')
        digits = digits.toUpper();

    QStringView prefix = isSigned ? SignText(spec, negative) : QStringView();
    if (spec.alternate && base == 16 && magnitude != 0)
        prefix = spec.letter == 'X' ? u"0X" : u"0x";
    if (spec.alternate && base == 8 && !digits.startsWith(u'0'))
        prefix = u"0";
    return Pad(spec, prefix, digits, spec.zeroPad && !spec.precision);
}

std::string ToChars(double magnitude, std::chars_format style, int precision) {
    std::array<char, 2 * FormatSpec::kMaxWidth> buffer;
    return {buffer.data(),
            std::to_chars(buffer.begin(), buffer.end(), magnitude, style, precision).ptr};
}

/// The digits of "%e" and "%g". to_chars would round an exact tie to even, so a tie is moved up to
/// the next double first.
std::string ExponentDigits(double magnitude, char letter, int precision) {
    constexpr int kAllDigits = 800; // No double has more.
    const bool general = letter == 'g' || letter == 'G';
    const int significant = general ? std::max(precision, 1) : precision + 1;
    if (significant <= std::numeric_limits<double>::digits10) {
        const std::string exact = ToChars(magnitude, std::chars_format::scientific, kAllDigits);
        const std::string_view mantissa = std::string_view(exact).substr(0, exact.find('e'));
        if (TrimRightA(mantissa.substr(significant + 1), "0") == "5")
            magnitude = std::nextafter(magnitude, HUGE_VAL);
    }
    const std::string digits = ToChars(
        magnitude, general ? std::chars_format::general : std::chars_format::scientific, precision);
    return letter == 'E' || letter == 'G' ? ToUpperA(digits) : digits;
}

QString FormatReal(const FormatSpec& spec, double value) {
    const int precision = spec.precision.value_or(kDefaultPrecision);
    const bool finite = std::isfinite(value);
    std::string digits = spec.letter == 'f' || !finite
                             ? DoubleToTextA(std::abs(value), precision)
                             : ExponentDigits(std::abs(value), spec.letter, precision);
    if (spec.alternate && spec.letter == 'f' && finite && precision == 0)
        digits += '.';
    return Pad(spec, SignText(spec, value < 0), AnsiToWide(digits), spec.zeroPad && finite);
}

struct ValueFormatter {
    const FormatSpec& spec;

    QString operator()(QStringView text) const { return FormatText(spec, text); }
    QString operator()(std::string_view text) const { return FormatText(spec, AnsiToWide(text)); }

    QString operator()(int64_t value) const {
        switch (spec.kind) {
        case Kind::Integer: return FormatInteger(spec, value);
        case Kind::Real: return FormatReal(spec, static_cast<double>(value));
        case Kind::Character: return FormatText(spec, QString(static_cast<char16_t>(value)));
        default: return FormatText(spec, Int64ToText(value));
        }
    }

    QString operator()(double value) const {
        switch (spec.kind) {
        case Kind::Real: return FormatReal(spec, value);
        case Kind::Text: return FormatText(spec, DoubleToShortText(value, kDefaultPrecision));
        default: return (*this)(TruncateToInt64(value));
        }
    }
};

/// Cuts a format into pieces and calls `visit(piece, spec)`; plain text has no spec.
template <typename Visitor>
void ForEachPiece(QStringView format, Visitor visit) {
    while (!format.isEmpty()) {
        const std::optional<FormatSpec> spec = ParseFormatSpec(format);
        const qsizetype length = spec ? spec->length : format.indexOf(u'%', 1);
        const QStringView piece = length < 0 ? format : format.first(length);
        visit(piece, spec);
        format = format.sliced(piece.size());
    }
}

std::vector<std::pair<Kind, int>> ValuesTakenBy(QStringView format) {
    std::vector<std::pair<Kind, int>> values;
    ForEachPiece(format, [&](QStringView, const std::optional<FormatSpec>& spec) {
        if (spec && spec->kind != Kind::Percent)
            values.emplace_back(spec->kind, spec->bits);
    });
    return values;
}

} // namespace

std::optional<FormatSpec> ParseFormatSpec(QStringView text) {
    QStringView rest = text;
    if (Take(rest, u"%%"))
        return FormatSpec{.length = 2};
    if (!Take(rest, u"%"))
        return std::nullopt;

    FormatSpec spec;
    while (TakeFlag(rest, spec)) {
    }
    spec.width = TakeWidth(rest);
    if (Take(rest, u"."))
        spec.precision = TakeWidth(rest);
    spec.bits = TakeSize(rest);
    for (const auto& [letters, kind] : kLetters) {
        if (!rest.isEmpty() && letters.contains(rest.front())) {
            spec.kind = kind;
            spec.letter = rest.front().toLatin1();
            spec.length = text.size() - rest.size() + 1;
            return spec;
        }
    }
    return std::nullopt;
}

QString FormatValue(const FormatSpec& spec, const CFormatArg& value) {
    if (spec.kind == Kind::Percent)
        return QStringLiteral("%");
    return std::visit(ValueFormatter{spec}, value.Get());
}

QString FormatList(QStringView format, std::initializer_list<CFormatArg> values) {
    QString text;
    const CFormatArg* next = values.begin();
    ForEachPiece(format, [&](QStringView piece, const std::optional<FormatSpec>& spec) {
        if (spec && spec->kind == Kind::Percent)
            text += u'%';
        else if (spec && next != values.end())
            text += FormatValue(*spec, *next++);
        else
            text += piece;
    });
    return text;
}

std::string FormatListA(std::string_view format, std::initializer_list<CFormatArg> values) {
    return WideToAnsi(FormatList(AnsiToWide(format), values));
}

bool HaveSameConversions(QStringView left, QStringView right) {
    return ValuesTakenBy(left) == ValuesTakenBy(right);
}

} // namespace ks
