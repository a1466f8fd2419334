#pragma once

#include <QString>

#include <string_view>

namespace ks {

/// The text form of the identifier that the device adapter reports. Its first byte is its kind,
/// which decides whether the bytes after the fourth are characters or are shown in hexadecimal.
/// Empty for fewer than four bytes or an unknown kind.
QString DeviceIdToText(std::string_view id);

} // namespace ks
