#include "platform/power.h"

#include "platform/host_files.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>

namespace ks::platform {
namespace {

constexpr int kCriticalPercent = 5;
constexpr int kLowPercent = 33;
constexpr int kHighPercent = 66;

std::mutex rootMutex;
std::string systemInfoRoot;
std::function<void(PowerRequest)> powerHandler;

std::string SystemInfoPath(std::string_view path) {
    const std::scoped_lock lock(rootMutex);
    return systemInfoRoot + std::string(path);
}

QByteArray ReadAttribute(const std::string& path) {
    return QByteArray::fromStdString(ReadHostFile(path).value_or("")).trimmed();
}

uint8_t LevelFlags(int percent) {
    if (percent < kCriticalPercent)
        return kBatteryCritical;
    if (percent < kLowPercent)
        return kBatteryLow;
    return percent > kHighPercent ? kBatteryHigh : 0;
}

PowerStatus ReadBattery(const std::string& supply) {
    const QByteArray state = ReadAttribute(supply + "/status");
    PowerStatus status = {.externalPower = state != "Discharging" && state != "Unknown",
                          .batteryFlags = state == "Charging" ? kBatteryCharging : uint8_t{0}};
    bool known = false;
    const int percent = ReadAttribute(supply + "/capacity").toInt(&known);
    if (known && percent >= 0 && percent <= 100) {
        status.batteryPercent = static_cast<uint8_t>(percent);
        status.batteryFlags |= LevelFlags(percent);
    } else if (const QByteArray level = ReadAttribute(supply + "/capacity_level"); level == "Low") {
        status.batteryFlags |= kBatteryLow;
    } else if (level == "Critical") {
        status.batteryFlags |= kBatteryCritical;
    } else if (level == "High" || level == "Full") {
        status.batteryFlags |= kBatteryHigh;
    }
    return status;
}

/// Of a line "MemTotal:   2048 kB".
int64_t MemoryFigure(const QByteArray& report, QByteArrayView label) {
    const qsizetype start = report.indexOf(label);
    if (start < 0)
        return 0;
    return std::strtoll(report.constData() + start + label.size(), nullptr, 10) * 1024;
}

/// Read anew on every call, from a descriptor that stays open: every action list asks, and opening
/// the file took most of the time. A report that was replaced or removed is opened again.
QByteArray ReadMemoryReport(const std::string& path) {
    static std::mutex mutex;
    static std::string openPath;
    static int descriptor = -1;
    const std::scoped_lock lock(mutex);
    struct stat status {};
    if (descriptor >= 0 &&
        (openPath != path || fstat(descriptor, &status) != 0 || status.st_nlink == 0)) {
        close(descriptor);
        descriptor = -1;
    }
    if (descriptor < 0) {
        descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        openPath = path;
        if (descriptor < 0)
            return {};
    }
    QByteArray report;
    char block[4096];
    for (off_t offset = 0;;) {
        const ssize_t count = pread(descriptor, block, sizeof block, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return {};
        if (count == 0)
            break;
        report.append(block, count);
        offset += count;
        // A file gives less than asked only at its end; the report fits one block.
        if (count < std::ssize(block))
            break;
    }
    return report;
}

} // namespace

PowerStatus GetPowerStatus() {
    const std::string folder = SystemInfoPath("/sys/class/power_supply/");
    for (const std::string& name : ListHostFolder(folder)) {
        const std::string supply = folder + name;
        // A battery of scope "Device" is that of a mouse or the like.
        if (ReadAttribute(supply + "/type") == "Battery" &&
            ReadAttribute(supply + "/scope") != "Device")
            return ReadBattery(supply);
    }
    return {};
}

MemoryStatus GetMemoryStatus() {
    const QByteArray report = ReadMemoryReport(SystemInfoPath("/proc/meminfo"));
    return {MemoryFigure(report, "MemAvailable:"), MemoryFigure(report, "MemTotal:")};
}

void SetSystemInfoRoot(const std::string& hostFolder) {
    const std::scoped_lock lock(rootMutex);
    systemInfoRoot = hostFolder;
}

void SetPowerHandler(std::function<void(PowerRequest)> handler) {
    powerHandler = std::move(handler);
}

void RequestPower(PowerRequest request) {
    if (const auto handler = powerHandler)
        handler(request);
}

void RestartProgram(char* const* argv) {
    std::error_code ignored;
    execv(std::filesystem::read_symlink("/proc/self/exe", ignored).c_str(), argv);
}

} // namespace ks::platform
