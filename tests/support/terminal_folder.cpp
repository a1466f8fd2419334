#include "tests/support/terminal_folder.h"

#include "platform/files.h"
#include "platform/power.h"
#include "platform/sound.h"
#include "platform/terminal.h"
#include "platform/vibrator.h"
#include "tests/support/host.h"

#include <QTemporaryDir>

namespace ks::test {

TerminalFolder::TerminalFolder() {
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("No temporary folder: %s", qPrintable(folder.errorString()));
    folder.setAutoRemove(false);
    m_root = folder.path().toStdString();
    platform::SetTerminalFolder(m_root);
    platform::SetSystemInfoRoot(Host("host"));
    platform::SetSoundSink([](std::string_view) {});
    SetFreeMemory(int64_t{256} * 1024);
}

TerminalFolder::~TerminalFolder() {
    platform::SetFileFault(nullptr);
    platform::SetSoundSink(nullptr);
    platform::SetVibrationListener(nullptr);
    platform::SetSystemInfoRoot({});
    platform::SetTerminalFolder({});
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::filesystem::path TerminalFolder::Host(std::string_view entry) const {
    return entry.empty() ? m_root : m_root / entry;
}

void TerminalFolder::Write(QStringView path, std::string_view bytes) const {
    WriteHostFile(platform::ToHostPath(path), bytes);
}

std::string TerminalFolder::Read(QStringView path) const {
    return ReadHostFile(platform::ToHostPath(path));
}

bool TerminalFolder::Exists(QStringView path) const {
    return std::filesystem::exists(platform::ToHostPath(path));
}

void TerminalFolder::SetBattery(int percent, std::string_view status) const {
    // Each attribute appears whole, since a monitor may be reading.
    const auto set = [this](const char* name, std::string_view value) {
        const std::filesystem::path battery = Host("host/sys/class/power_supply/BAT0");
        WriteHostFile(battery / "next", value);
        std::filesystem::rename(battery / "next", battery / name);
    };
    set("capacity", std::to_string(percent));
    set("status", status);
    set("type", "Battery");
}

void TerminalFolder::SetFreeMemory(int64_t kilobytes) const {
    WriteHostFile(Host("host/proc/meminfo"),
                  "MemTotal: 524288 kB\nMemAvailable: " + std::to_string(kilobytes) + " kB\n");
}

} // namespace ks::test
