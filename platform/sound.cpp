#include "platform/sound.h"

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/host_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace ks::platform {
namespace {

std::function<void(std::string_view)> soundSink;
/// The player of the last sound, or 0.
pid_t player = 0;

void StopPlayer() {
    if (player == 0)
        return;
    kill(player, SIGKILL);
    waitpid(std::exchange(player, 0), nullptr, 0);
}

void StartPlayer(std::string_view wave) {
    // A file in memory, since writing to a pipe would hold us up until the sound had played.
    const CDescriptor input(memfd_create("sound", MFD_CLOEXEC));
    if (WriteAll(input.Get(), wave) != ERROR_SUCCESS || lseek(input.Get(), 0, SEEK_SET) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.Get(), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "aplay";
    char quiet[] = "-q";
    char* const arguments[] = {program, quiet, nullptr};
    if (posix_spawnp(&player, program, &actions, nullptr, arguments, environ) != 0)
        player = 0;
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

bool PlaySoundFile(QStringView path) {
    std::string wave;
    if (ReadWholeFile(path, wave) != ERROR_SUCCESS)
        return false;
    PlaySoundData(wave);
    return true;
}

void PlaySoundData(std::string_view wave) {
    if (soundSink) {
        soundSink(wave);
        return;
    }
    StopPlayer();
    // The player would take any other bytes for samples.
    if (wave.starts_with("RIFF"))
        StartPlayer(wave);
}

void SetSoundSink(std::function<void(std::string_view wave)> sink) {
    soundSink = std::move(sink);
}

} // namespace ks::platform
