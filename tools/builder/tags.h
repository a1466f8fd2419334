#pragma once

/// The words that give the object section its structure. A property's tag stands in the one
/// function that sets it.
namespace ks::builder::tags {

inline constexpr int DICTIONARY = 9000;
inline constexpr int FORM = 9001;
inline constexpr int COMPONENT = 9100;
inline constexpr int END = 9999;
inline constexpr int START_FORM = 11004;
inline constexpr int NAME = 12063;
inline constexpr int FIELD = 15001;
inline constexpr int DICTIONARY_ID = 15002;
inline constexpr int SORT_ORDER = 15005;

} // namespace ks::builder::tags
