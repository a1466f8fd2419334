#include "script/handlers/signal_sounds.h"

#include "base/byte_writer.h"
#include "base/paths.h"
#include "platform/sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace ks {
namespace {

struct Signal {
    QStringView file;
    int noteMilliseconds;
    /// In hertz; 0 ends the tune.
    std::array<int, 4> notes;
};

/// By the stored number. Good news rises, bad news falls or stays low.
constexpr Signal kSignals[] = {
    {u"sounds\\exclam.wav", 110, {988, 988}},
    {u"sounds\\error.wav", 180, {330, 220}},
    {u"sounds\\inform.wav", 80, {523, 659, 784}},
    {u"sounds\\critical.wav", 130, {1397, 698, 1397, 698}},
    {u"sounds\\confirm.wav", 90, {784, 1175}},
    {u"sounds\\ok.wav", 90, {1568}},
};

constexpr uint32_t kSampleRate = 16000;
constexpr double kAmplitude = 20000;
/// Each note fades in and out over this many samples, or it would click.
constexpr double kFadeSamples = 80;

void WriteNote(CByteWriter& samples, int hertz, int milliseconds) {
    const int count = milliseconds * static_cast<int>(kSampleRate) / 1000;
    for (int i = 0; i < count; ++i) {
        const double volume = std::min({1.0, i / kFadeSamples, (count - i) / kFadeSamples});
        const double wave = std::sin(2 * std::numbers::pi * hertz * i / kSampleRate);
        samples.Write<int16_t>(static_cast<int16_t>(kAmplitude * volume * wave));
    }
}

/// A wave file of one channel of 16-bit samples.
std::string MakeWave(const Signal& signal) {
    CByteWriter samples;
    for (const int hertz : signal.notes) {
        if (hertz != 0)
            WriteNote(samples, hertz, signal.noteMilliseconds);
    }
    const auto size = static_cast<uint32_t>(samples.Size());

    CByteWriter wave;
    wave.WriteBytes("RIFF").Write<uint32_t>(36 + size).WriteBytes("WAVE");
    wave.WriteBytes("fmt ").Write<uint32_t>(16);
    wave.Write<uint16_t>(1).Write<uint16_t>(1);                         // PCM, channels
    wave.Write<uint32_t>(kSampleRate).Write<uint32_t>(kSampleRate * 2); // samples, bytes a second
    wave.Write<uint16_t>(2).Write<uint16_t>(16);                        // bytes, bits of a sample
    return wave.WriteBytes("data").Write<uint32_t>(size).WriteBytes(samples.Bytes()).Take();
}

} // namespace

void PlaySignal(int soundType) {
    if (soundType < 0 || soundType >= std::ssize(kSignals))
        return;
    const Signal& signal = kSignals[soundType];
    if (!platform::PlaySoundFile(GetProgramFilePath(signal.file)))
        platform::PlaySoundData(MakeWave(signal));
}

} // namespace ks
