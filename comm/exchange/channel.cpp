#include "comm/exchange/channel.h"

#include "base/numbers.h"
#include "base/settings/settings.h"
#include "base/text.h"
#include "comm/exchange/bluetooth_channels.h"
#include "comm/exchange/stream_channels.h"
#include "platform/literals.h"
#include "platform/wait.h"

#include <algorithm>

namespace ks {
namespace {

constexpr size_t kSmallestBuffer = 512;
constexpr size_t kLargestBuffer = 32000;
constexpr Milliseconds kShortestPollInterval = 10ms;

std::unique_ptr<CChannel> CreateSerialChannel(const CommunicationSettings& settings,
                                              const PortAliases& aliases) {
    const auto entry = std::ranges::find(aliases, settings.portName, &PortAliasEntry::alias);
    const QString& device = entry != aliases.end() ? entry->device : settings.portName;
    const auto make = [&device](uint32_t bufferSize, uint32_t timeout) {
        return std::make_unique<CSerialChannel>(device, bufferSize, Milliseconds(timeout));
    };
    if (settings.portName == kInfraredPort)
        return make(settings.irdaBuffSize, settings.irdaPingTimeout);
    if (settings.portName == kUsbPort)
        return make(settings.usbBuffSize, settings.usbPingTimeout);
    return make(settings.comPortBuffSize, settings.comPingTimeout);
}

} // namespace

CChannel::CChannel(QString name, size_t bufferSize, Milliseconds timeout)
    : m_name(std::move(name)),
      m_bufferSize(std::clamp(bufferSize, kSmallestBuffer, kLargestBuffer)), m_timeout(timeout) {}

void CChannel::WaitForData(platform::CDeadline deadline, Milliseconds pollInterval,
                           const platform::CEvent* wake) {
    const Milliseconds interval = std::max(pollInterval, kShortestPollInterval);
    (void)platform::WaitForAny({wake, m_stop}, std::min(interval, deadline.Remaining()));
}

void CChannel::Pause(platform::CDeadline until) {
    platform::SleepUnlessStopped(until, m_stop);
}

std::unique_ptr<CChannel> CreateExchangeChannel(const CommunicationSettings& settings,
                                                const PortAliases& aliases,
                                                const CBluetoothManager& bluetooth) {
    if (settings.portName == kBluetoothPort)
        return CreateBluetoothChannel({settings.btHost, settings.btAddr, settings.btKey}, settings,
                                      bluetooth);
    if (settings.portName == kTcpPort)
        return std::make_unique<CTcpChannel>(settings.tcpHost, settings.tcpPort, settings);
    return CreateSerialChannel(settings, aliases);
}

namespace {

constexpr QStringView kTcpPrefix = u"TCP";

bool IsTcpPrinter(const PrinterSettings& printer) {
    return printer.addr.startsWith(kTcpPrefix);
}

} // namespace

bool CanReachPrinter(const CSettings& settings, const CBluetoothManager& bluetooth) {
    return IsTcpPrinter(settings.printer) || OffersBluetoothChannels(bluetooth);
}

std::unique_ptr<CChannel> CreatePrinterChannel(const CSettings& settings,
                                               const CBluetoothManager& bluetooth) {
    const PrinterSettings& printer = settings.printer;
    if (!IsTcpPrinter(printer))
        return CreateBluetoothChannel({u"PrinterEngine"_s, printer.addr, printer.key},
                                      settings.communication, bluetooth);
    // Any one character parts the prefix from "host:port".
    const QString endpoint = TrimW(printer.addr.mid(kTcpPrefix.size() + 1));
    return std::make_unique<CTcpChannel>(endpoint.section(u':', 0, 0),
                                         ParseInt32(endpoint.section(u':', 1)),
                                         settings.communication);
}

} // namespace ks
