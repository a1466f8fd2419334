#pragma once

#include <QStringView>

#include <filesystem>
#include <string>
#include <string_view>

namespace ks::test {

/// A fresh, empty terminal for one test: this process's terminal folder while it lives.
/// Its host is silent, runs on mains power and has 256 of 512 MB free.
class TerminalFolder {
public:
    TerminalFolder();
    TerminalFolder(const TerminalFolder&) = delete;
    TerminalFolder& operator=(const TerminalFolder&) = delete;
    ~TerminalFolder();

    /// The host path of the folder, or of an entry such as "devices/COM1".
    [[nodiscard]] std::filesystem::path Host(std::string_view entry = {}) const;

    /// By terminal path. Write makes the missing folders; Read of a missing file is empty.
    void Write(QStringView path, std::string_view bytes) const;
    [[nodiscard]] std::string Read(QStringView path) const;
    [[nodiscard]] bool Exists(QStringView path) const;

    /// `status` is the kernel's word: "Charging", "Discharging" or "Full".
    void SetBattery(int percent, std::string_view status) const;
    void SetFreeMemory(int64_t kilobytes) const;

private:
    std::filesystem::path m_root;
};

} // namespace ks::test
