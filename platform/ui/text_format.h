#pragma once

#include <cstdint>

/// How a text lies in its rectangle; 0 is top left. Configurations store these bits.
namespace ks {

inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
/// These two move a text only together with DT_SINGLELINE.
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
/// Neither wrapping nor line ends break the text.
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_NOCLIP = 0x100;
/// "&" is a character like any other, and does not underline the next one.
inline constexpr uint32_t DT_NOPREFIX = 0x800;
/// A single line that does not fit ends in an ellipsis.
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

} // namespace ks
