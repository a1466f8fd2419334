#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

/// The "name=value&name=value" pairs of a text.
class CParamList {
public:
    /// Replaces the list with the tokens between the "&", empty ones included. A token without
    /// "=" is a name with an empty value; otherwise the name ends at the first "=". Names are kept
    /// as they stand; with `decode` the values go through PercentDecode.
    void Parse(QStringView text, bool decode);
    /// Of a repeated name, the later value.
    [[nodiscard]] std::optional<QString> Find(QStringView name) const;
    void Add(const QString& name, const QString& value);
    void Clear();

    /// Each "%" with two hexadecimal digits becomes the character of that code, so "%C0" is U+00C0
    /// and not the Windows-1251 letter. Any other "%" stays, and so does "+".
    [[nodiscard]] static QString PercentDecode(QStringView text);

private:
    QStringList m_names;
    QStringList m_values;
    QHash<QString, qsizetype> m_index;
};

/// The "name=value&name=value" pairs of a server's reply, as Windows-1251 bytes.
class CParamListA {
public:
    /// Replaces the list. Names and values are decoded as by PercentDecodeA. A name runs to the
    /// next "=", across any "&"; a last name without one is dropped.
    void Parse(std::string_view bytes);

    /// Of a repeated name, the later value. It is valid until the list changes.
    [[nodiscard]] std::optional<std::string_view> Find(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

} // namespace ks
