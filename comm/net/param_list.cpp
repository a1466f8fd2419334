#include "comm/net/param_list.h"

#include "base/text.h"
#include "comm/net/form_encoding.h"

#include <algorithm>

namespace ks {

void CParamList::Parse(QStringView text, bool decode) {
    Clear();
    qsizetype position = 0;
    while (const std::optional<QString> token = NextTokenW(text, u"&", position)) {
        const qsizetype equals = token->indexOf(u'=');
        if (equals < 0) {
            Add(*token, {});
            continue;
        }
        const QStringView value = QStringView(*token).mid(equals + 1);
        Add(token->left(equals), decode ? PercentDecode(value) : value.toString());
    }
}

std::optional<QString> CParamList::Find(QStringView name) const {
    const auto found = m_index.constFind(name.toString());
    if (found == m_index.cend())
        return std::nullopt;
    return m_values[*found];
}

void CParamList::Add(const QString& name, const QString& value) {
    m_index.insert(name, m_names.size());
    m_names += name;
    m_values += value;
}

void CParamList::Clear() {
    m_names.clear();
    m_values.clear();
    m_index.clear();
}

QString CParamList::PercentDecode(QStringView text) {
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<int> high = i + 2 < text.size() && text[i] == u'%'
                                            ? HexDigitValue(text[i + 1].unicode())
                                            : std::nullopt;
        const std::optional<int> low = high ? HexDigitValue(text[i + 2].unicode()) : std::nullopt;
        if (!low) {
            decoded += text[i];
            continue;
        }
        decoded += QChar(static_cast<char16_t>(*high * 16 + *low));
        i += 2;
    }
    return decoded;
}

void CParamListA::Parse(std::string_view bytes) {
    m_values.clear();
    for (size_t equals = bytes.find('='); equals != std::string_view::npos;
         equals = bytes.find('=')) {
        const std::string_view name = bytes.substr(0, equals);
        bytes.remove_prefix(equals + 1);
        const std::string_view value = bytes.substr(0, bytes.find('&'));
        bytes.remove_prefix(std::min(value.size() + 1, bytes.size()));
        m_values.insert_or_assign(PercentDecodeA(name), PercentDecodeA(value));
    }
}

std::optional<std::string_view> CParamListA::Find(std::string_view name) const {
    const auto found = m_values.find(name);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

} // namespace ks
