#pragma once

#include "platform/messages.h"
#include "platform/stream.h"
#include "platform/timer.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <string>

class QSocketNotifier;

namespace ks {

/// Posted by the engine for each scan; lParam is the ticket for its text.
inline constexpr uint32_t WM_SCAN_ENGINE_DATA = 0x464;

/// The barcode engine's stand-in: "devices/scanner" gives one UTF-8 barcode a line.
/// It starts no thread; the UI thread's event loop reads the device.
class CScanEngine : public QObject, private platform::CMessageTarget {
public:
    CScanEngine();
    ~CScanEngine() override;

    /// False without a device. One that is unplugged later is opened again when it returns.
    [[nodiscard]] bool Open();
    /// Lines that arrive while there is no window are dropped.
    void SetWindow(WindowHandle window) { m_window = window; }
    /// Empty unless the engine issued this ticket and still holds its text.
    [[nodiscard]] QString Take(LParam ticket);

private:
    struct Scan {
        LParam ticket;
        QString text;
    };

    void OnMessage(const Message& message) override;
    void Read();
    void EndLine();
    void AwaitDevice();

    platform::CByteStream m_device;
    std::unique_ptr<QSocketNotifier> m_notifier;
    platform::CTimer m_reopenTimer;
    WindowHandle m_window = WindowHandle::None;
    std::string m_line;
    std::deque<Scan> m_scans;
    /// Far from the small numbers that hot keys and other drivers put in lParam.
    LParam m_nextTicket = 0x5CA00000;
};

} // namespace ks
