#pragma once

#include "base/format.h"
#include "base/numbers.h"
#include "base/settings/ini_file.h"

#include <QString>
#include <QStringView>

#include <type_traits>

/// How typed settings and lists of them are stored in a CIniFile.
namespace ks {

/// No list is longer, whatever a damaged count in the file says.
constexpr int32_t kMaxStoredListSize = 1000;

/// The key of a list's item: "01:Name".
inline QString IndexedKeyName(size_t index, QStringView name) {
    return Format(u"%02d:%s", index, name);
}

/// Leaves the value alone when the key is missing. A number is read as a 32-bit one, which stops at
/// its limits, and then cut to the width of the value.
template <typename T>
void ReadValue(const CIniFile& ini, QStringView section, QStringView key, T& value) {
    const auto text = ini.Find(section, key);
    if (!text)
        return;
    if constexpr (std::is_same_v<T, QString>)
        value = *text;
    else if constexpr (std::is_floating_point_v<T>)
        value = ParseDouble(*text);
    else
        value = static_cast<T>(ParseInt32(*text));
}

template <typename T>
void WriteValue(CIniFile& ini, QStringView section, QStringView key, const T& value) {
    if constexpr (std::is_same_v<T, QString>)
        ini.SetString(section, key, value);
    else if constexpr (std::is_floating_point_v<T>)
        ini.SetString(section, key, Format(u"%f", value));
    else
        ini.SetInt(section, key, static_cast<int32_t>(value));
}

} // namespace ks
