#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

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
