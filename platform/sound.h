#pragma once

#include <QStringView>

#include <functional>
#include <string>
#include <string_view>

/// Sound starts at once and plays in the background; a new one cuts the last one short.
/// A host that cannot play stays silent. UI thread only.
namespace ks::platform {

/// False when the terminal has no such file.
bool PlaySoundFile(QStringView path);
/// The bytes of a wave file.
void PlaySoundData(std::string_view wave);

/// Takes the loudspeaker's place and is given the bytes of each sound. Null restores it.
void SetSoundSink(std::function<void(std::string_view wave)> sink);

} // namespace ks::platform
