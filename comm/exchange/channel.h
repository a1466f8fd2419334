#pragma once

#include "base/result.h"
#include "comm/exchange/port_aliases.h"
#include "platform/clock.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <span>
#include <string_view>

namespace ks {

class CBluetoothManager;
struct CommunicationSettings;
struct CSettings;

namespace platform {
class CEvent;
}

/// Values of the setting PortName that are not a serial port's own name.
inline constexpr QStringView kBluetoothPort = u"BTP:";
inline constexpr QStringView kTcpPort = u"TCPIP:";
inline constexpr QStringView kInfraredPort = u"IRDA:";
inline constexpr QStringView kUsbPort = u"USB:";

inline constexpr int kSerialBaudRate = 115200;

/// What closing a Bluetooth channel does to the radio.
enum class Radio { Keep, SwitchOff };

/// The byte stream under the exchange link and under a printer. It is made closed, and one thread
/// uses it at a time.
class CChannel {
public:
    /// A channel's buffer size is brought into 512..32000.
    explicit CChannel(QString name = {}, size_t bufferSize = 3072, Milliseconds timeout = 5000ms);
    CChannel(const CChannel&) = delete;
    CChannel& operator=(const CChannel&) = delete;
    virtual ~CChannel() = default;

    /// Closes the channel first when it is open. The result is also kept for GetLastError.
    [[nodiscard]] Result Open() { return m_lastError = Connect(); }
    virtual void Close(Radio radio) = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    /// Opens again after the connection was lost; a Bluetooth radio stays on meanwhile.
    [[nodiscard]] virtual Result Reopen() { return Open(); }
    /// Whether opening again can cure silence or a failure. A cable needs no reconnecting.
    [[nodiscard]] virtual bool AutoReconnect() const { return true; }

    /// Takes what has arrived, possibly nothing, and never waits. Only a TCP channel reports
    /// failures: RESULT_SOCKET_CLOSED, or RESULT_SOCKET_IOCTL_FAILED when it is not open.
    [[nodiscard]] virtual Result Read(std::span<char> buffer, size_t& count) = 0;
    /// The number of bytes written, 0 after a failure.
    [[nodiscard]] virtual size_t Write(std::string_view bytes) = 0;

    /// Returns when Read is worth trying, `wake` is set or the deadline has passed. A channel that
    /// cannot tell when bytes arrive returns after the poll interval.
    virtual void WaitForData(platform::CDeadline deadline, Milliseconds pollInterval,
                             const platform::CEvent* wake);
    /// Lets time pass, for instance for the rest of a broken frame to arrive.
    virtual void Pause(platform::CDeadline until);
    /// Once this event is set, no call waits any more. It must outlive the channel.
    void SetStopEvent(const platform::CEvent* stop) { m_stop = stop; }

    /// A port name, "host:port", a Bluetooth device's name or "PrinterEngine".
    [[nodiscard]] const QString& GetName() const { return m_name; }
    [[nodiscard]] Result GetLastError() const { return m_lastError; }
    /// How long the other side may be silent before the link probes it.
    [[nodiscard]] Milliseconds GetTimeout() const { return m_timeout; }
    /// The link's frame capacity, the step in which a reply outgrows it, and the limit of that.
    [[nodiscard]] size_t GetBufferSize() const { return m_bufferSize; }
    [[nodiscard]] virtual size_t MinBufferSize() const { return 1024; }
    [[nodiscard]] virtual size_t MaxBufferSize() const { return 32000; }

protected:
    /// The work of Open.
    [[nodiscard]] virtual Result Connect() = 0;
    [[nodiscard]] const platform::CEvent* StopEvent() const { return m_stop; }

private:
    const QString m_name;
    const size_t m_bufferSize;
    const Milliseconds m_timeout;
    Result m_lastError = RESULT_OK;
    const platform::CEvent* m_stop = nullptr;
};

// A channel keeps its own copy of the settings; the Bluetooth manager must outlive it.

/// The channel that the setting PortName names.
[[nodiscard]] std::unique_ptr<CChannel> CreateExchangeChannel(const CommunicationSettings& settings,
                                                              const PortAliases& aliases,
                                                              const CBluetoothManager& bluetooth);

/// TCP for a printer address such as "TCP:10.0.0.7:9100", else Bluetooth.
[[nodiscard]] std::unique_ptr<CChannel> CreatePrinterChannel(const CSettings& settings,
                                                             const CBluetoothManager& bluetooth);
/// False when that channel would carry nothing: a printer on Bluetooth where the terminal offers no
/// Bluetooth connections.
[[nodiscard]] bool CanReachPrinter(const CSettings& settings, const CBluetoothManager& bluetooth);

} // namespace ks
