#pragma once

#include <string>
#include <string_view>

namespace ks {

/// The standard alphabet with "=" padding, in one line.
std::string Base64Encode(std::string_view bytes);

/// Skips CR and LF and stops at any other character outside the alphabet, so at the padding. A
/// partial last group gives its whole bytes.
std::string Base64Decode(std::string_view text);

} // namespace ks
