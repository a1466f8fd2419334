#pragma once

#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

/// printf-style formatting that is type-safe and independent of the locale: no format, wherever it
/// came from, can read past the arguments or write to memory.
///
///     Format(u"%02d:%s", index, name)
///     FormatA("RETR %d\r\n", number)
///
/// For a format that the user sees, use FormatTranslated of base/translate.h.
namespace ks {

/// One conversion: "%", flags, width, precision, size letters and the conversion letter.
struct FormatSpec {
    enum class Kind {
        Integer,   ///< d i u x X o
        Real,      ///< f e E g G
        Text,      ///< s S
        Character, ///< c C
        Percent,   ///< "%%", which takes no value
    };

    /// Larger widths and precisions are cut to this.
    static constexpr int kMaxWidth = 1024;

    Kind kind = Kind::Percent;
    char letter = '%';
    bool leftAlign = false; ///< "-"
    bool plusSign = false;  ///< "+"
    bool blankSign = false; ///< " "
    bool zeroPad = false;   ///< "0"
    bool alternate = false; ///< "#"
    int width = 0;
    std::optional<int> precision;
    /// How much of an integer is printed: "hh" 8, "h" 16, "ll", "I64" and "j" 64, else 32.
    int bits = 32;
    qsizetype length = 0; ///< The characters that the conversion takes in the format, with its "%".
};

/// The conversion at the start of `text`. Empty when there is none, or it is cut short or not
/// supported ("%n", "%p", "%*d").
std::optional<FormatSpec> ParseFormatSpec(QStringView text);

/// A value to format. It only refers to a text, so it must not outlive the call that it is made
/// for. Byte text is Windows-1251.
class CFormatArg {
public:
    using Value = std::variant<int64_t, double, QStringView, std::string_view>;

    template <typename T>
    requires std::integral<T> || std::is_enum_v<T> CFormatArg(T value)
        : m_value(static_cast<int64_t>(value)) {}
    CFormatArg(QChar value) : m_value(int64_t{value.unicode()}) {}
    CFormatArg(char value) : m_value(int64_t{static_cast<uint8_t>(value)}) {}
    CFormatArg(double value) : m_value(value) {}
    CFormatArg(QStringView text) : m_value(text) {}
    CFormatArg(const QString& text) : m_value(QStringView(text)) {}
    CFormatArg(const char16_t* text) : m_value(QStringView(text)) {}
    CFormatArg(std::string_view text) : m_value(text) {}
    CFormatArg(const std::string& text) : m_value(std::string_view(text)) {}
    CFormatArg(const char* text) : m_value(std::string_view(text ? text : "")) {}

    const Value& Get() const { return m_value; }

private:
    Value m_value;
};

/// One value by one conversion. A number is converted to the kind that the conversion asks for; a
/// text is always printed as a text. Reals round exact ties away from zero.
QString FormatValue(const FormatSpec& spec, const CFormatArg& value);

/// A conversion that is not supported, or for which no value is left, is copied as it stands.
QString FormatList(QStringView format, std::initializer_list<CFormatArg> values);
std::string FormatListA(std::string_view format, std::initializer_list<CFormatArg> values);

template <typename... Values>
QString Format(QStringView format, const Values&... values) {
    return FormatList(format, {CFormatArg(values)...});
}

template <typename... Values>
std::string FormatA(std::string_view format, const Values&... values) {
    return FormatListA(format, {CFormatArg(values)...});
}

/// True when both formats take the same values in the same order; flags and widths may differ.
bool HaveSameConversions(QStringView left, QStringView right);

} // namespace ks
