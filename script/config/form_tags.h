#pragma once

#include "script/model/event.h"

#include <optional>

/// What the tags of a form and of a component mean.
namespace ks {

class CConfigStream;
struct ComponentProperties;
struct FormProperties;

/// Closes a dictionary, a form, a component, an action list or a table's columns.
inline constexpr int CONFIG_TAG_END = 9999;
/// Carries kReservedBlockSize bytes in a form or a dictionary, and none in a component.
inline constexpr int OBJECT_TAG_RESERVED_BLOCK = 9500;
inline constexpr size_t kReservedBlockSize = 16;

/// Reads the tag's payload into its place. False, with nothing read, for a tag that is no property.
[[nodiscard]] bool ReadProperty(CConfigStream& stream, int tag, FormProperties& form);
[[nodiscard]] bool ReadProperty(CConfigStream& stream, int tag, ComponentProperties& component);

/// The event whose action list the tag opens, in a form or a component that has that event.
[[nodiscard]] std::optional<EventKind> EventOfTag(int tag);

} // namespace ks
