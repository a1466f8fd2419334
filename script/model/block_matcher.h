#pragma once

#include "script/model/event.h"

#include <optional>

/// Finds the command that closes or splits a block, passing over the blocks nested in it. Each
/// search begins after `position` and finds nothing in a list that leaves the block open.
namespace ks {

/// The КонецЦикла of the loop that `position` opens.
[[nodiscard]] std::optional<int> FindLoopEnd(const CEventHandler& list, int position);

/// The КонецЕсли of the condition or switch that `position` opens or lies in.
[[nodiscard]] std::optional<int> FindEndIf(const CEventHandler& list, int position);

/// Its Иначе, or else its КонецЕсли.
[[nodiscard]] std::optional<int> FindElse(const CEventHandler& list, int position);

/// Its next Равно, Иначе or КонецЕсли.
[[nodiscard]] std::optional<int> FindNextCase(const CEventHandler& list, int position);

} // namespace ks
