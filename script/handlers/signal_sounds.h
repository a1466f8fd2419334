#pragma once

namespace ks {

/// Plays one of the six signals of the command Звук, by its stored number: the file in the
/// program's "sounds" folder, or a built-in tune when there is none. Any other number is silence.
void PlaySignal(int soundType);

} // namespace ks
