#include "comm/net/param_list.h"

#include "comm/net/form_encoding.h"

#include <algorithm>

namespace ks {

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
