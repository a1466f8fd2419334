#pragma once

#include <QString>

#include <cstdint>

class QKeyEvent;

/// Between Qt's keys and virtual keys, by the US layout whatever the host's is.
namespace ks::platform {

/// A shifted symbol gives the key under it. VK_PACKET for a character that no key types,
/// 0 for a key that has no virtual key and types nothing.
[[nodiscard]] int32_t VirtualKeyOf(const QKeyEvent& event);

/// Qt::Key_unknown when Qt has no such key.
[[nodiscard]] int QtKeyOf(int32_t virtualKey, bool shift);

/// Empty for a key that types nothing.
[[nodiscard]] QString TextOf(int32_t virtualKey, bool shift);

} // namespace ks::platform
