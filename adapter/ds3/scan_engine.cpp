#include "adapter/ds3/scan_engine.h"

#include "platform/terminal.h"

#include <QSocketNotifier>

#include <algorithm>

namespace ks {
namespace {

constexpr size_t kBlockSize = 4096;
/// More than the longest scan in the widest characters; the rest of a longer line is dropped.
constexpr size_t kLongestLine = 64 * 1024;
/// Several blocks' worth of the shortest lines, so only texts that nobody wanted fall out.
constexpr size_t kMostScansHeld = 4 * kBlockSize;
constexpr Milliseconds kReopenPeriod = 1000ms;
/// From the engine to itself.
constexpr uint32_t kReadOn = WM_SCAN_ENGINE_DATA + 1;

} // namespace

CScanEngine::CScanEngine() : CMessageTarget(this) {}
CScanEngine::~CScanEngine() = default;

bool CScanEngine::Open() {
    m_notifier.reset();
    if (m_device.OpenInputDevice(platform::TerminalFolder("devices/scanner")) != ERROR_SUCCESS)
        return false;
    m_line.clear();
    m_notifier =
        std::make_unique<QSocketNotifier>(m_device.Readable().descriptor, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Read(); });
    return true;
}

QString CScanEngine::Take(LParam ticket) {
    const auto scan = std::ranges::find(m_scans, ticket, &Scan::ticket);
    if (scan == m_scans.end())
        return {};
    QString text = std::move(scan->text);
    m_scans.erase(scan);
    return text;
}

void CScanEngine::OnMessage(const Message& message) {
    if (message.number == kReadOn && m_device.IsOpen())
        m_notifier->setEnabled(true);
}

void CScanEngine::Read() {
    char block[kBlockSize];
    size_t count = 0;
    const SystemError error = m_device.Read(block, count, 0ms);
    if (error == ERROR_TIMEOUT)
        return;
    m_notifier->setEnabled(false);
    if (error) {
        AwaitDevice();
        return;
    }
    for (const char byte : std::string_view(block, count)) {
        if (byte == '\r' || byte == '\n')
            EndLine();
        else if (m_line.size() < kLongestLine)
            m_line += byte;
    }
    // The rest of a burst waits in the device until these scans have had their turn.
    platform::PostMessage(Handle(), kReadOn);
}

void CScanEngine::EndLine() {
    if (!m_line.empty() && m_window != WindowHandle::None) {
        if (m_scans.size() == kMostScansHeld)
            m_scans.pop_front();
        m_scans.push_back({m_nextTicket, QString::fromStdString(m_line)});
        platform::PostMessage(m_window, WM_SCAN_ENGINE_DATA, 0, m_nextTicket++);
    }
    m_line.clear();
}

void CScanEngine::AwaitDevice() {
    m_device.Close();
    m_reopenTimer.Start(kReopenPeriod, [this] {
        if (Open())
            m_reopenTimer.Stop();
    });
}

} // namespace ks
