#pragma once

#include <memory>
#include <optional>

namespace ks {

class CRuntimeView;
class CScreenDialog;

/// Null for an id that is no screen which the view keeps.
[[nodiscard]] std::unique_ptr<CScreenDialog> CreateScreen(int screenId, CRuntimeView& owner);

/// Where a screen's command leads; empty for a command that the screen does not have.
/// `returnScreen` is the answer for the way back from a screen that serves several callers.
[[nodiscard]] std::optional<int> FindNextScreen(int screenId, int command, int returnScreen);

} // namespace ks
