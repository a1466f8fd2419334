#include "platform/bluetooth.h"

#include "platform/stream.h"
#include "platform/terminal.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>

namespace ks::platform {
namespace {

namespace fs = std::filesystem;

constexpr size_t kAddressDigits = 12;
/// An RFCOMM line ignores it.
constexpr int kBaudRate = 115200;

struct DeviceLink {
    PairedDevice device;
    fs::path path;
};

std::optional<PairedDevice> ParseLinkName(std::string_view name) {
    if (name.size() < kAddressDigits ||
        (name.size() > kAddressDigits && name[kAddressDigits] != ' '))
        return std::nullopt;
    PairedDevice device;
    const char* digitsEnd = name.data() + kAddressDigits;
    if (std::from_chars(name.data(), digitsEnd, device.address, 16).ptr != digitsEnd)
        return std::nullopt;
    name.remove_prefix(std::min(name.size(), kAddressDigits + 1));
    device.name = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return device;
}

/// In order of their names; empty without the folder.
std::optional<std::vector<DeviceLink>> ListLinks() {
    std::vector<DeviceLink> links;
    std::error_code error;
    for (fs::directory_iterator entry(TerminalFolder("devices/bluetooth"), error), end;
         !error && entry != end; entry.increment(error)) {
        if (auto device = ParseLinkName(entry->path().filename().native()))
            links.push_back({std::move(*device), entry->path()});
    }
    if (error)
        return std::nullopt;
    std::ranges::sort(links, {}, &DeviceLink::path);
    return links;
}

class CHostStack : public CBluetoothStack {
public:
    std::optional<bool> IsRadioOn() override {
        return ListLinks() ? std::optional(true) : std::nullopt;
    }

    SystemError SetRadioOn(bool) override { return ListLinks() ? ERROR_SUCCESS : WSAENETDOWN; }

    SystemError FindDevices(std::vector<PairedDevice>& devices) override {
        devices.clear();
        // A terminal without a radio finds nothing; network printers are still to be offered.
        for (const DeviceLink& link : ListLinks().value_or(std::vector<DeviceLink>{}))
            devices.push_back(link.device);
        return ERROR_SUCCESS;
    }

    SystemError Connect(uint64_t address, std::string_view, CByteStream& stream) override {
        const auto links = ListLinks();
        if (!links)
            return WSAENETDOWN;
        for (const DeviceLink& link : *links) {
            if (link.device.address == address)
                return stream.OpenSerialDevice(link.path, kBaudRate);
        }
        return WSAEHOSTUNREACH;
    }
};

std::atomic<CBluetoothStack*> replacement = nullptr;

} // namespace

void SetBluetoothStack(CBluetoothStack* stack) {
    replacement = stack;
}

CBluetoothStack& BluetoothStack() {
    static CHostStack host;
    CBluetoothStack* stack = replacement;
    return stack ? *stack : host;
}

} // namespace ks::platform
