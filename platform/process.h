#pragma once

#include "platform/descriptor.h"
#include "platform/errors.h"
#include "platform/wait.h"

#include <QStringView>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace ks::platform {

/// Keeps a second copy of the program off this terminal folder. Needs the QCoreApplication.
class CSingleInstance {
public:
    CSingleInstance();
    ~CSingleInstance();

    /// False when another copy runs, which is then asked to come to the front. Otherwise
    /// `onSecondStart` runs on the UI thread each time a later copy asks that.
    [[nodiscard]] bool Acquire(std::function<void()> onSecondStart);

private:
    CDescriptor m_lock;
    CDescriptor m_socket;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

/// While one exists, SIGTERM, SIGINT and SIGHUP run the callback from the UI thread's event loop.
class CTerminationHandler {
public:
    explicit CTerminationHandler(std::function<void()> onTerminate);
    ~CTerminationHandler();

    /// From the signal until its callback runs. Work that keeps the event loop from running asks
    /// it, so as to make way for the callback; any thread, and no dearer than reading a flag.
    [[nodiscard]] static bool IsPending();

    /// On the UI thread, an event that is set while IsPending: a wait there ends with it, as with
    /// the operator's cancel, so that the callback need not wait for a server. Null on any other
    /// thread, whose waits the UI thread ends through their own stop.
    [[nodiscard]] static const CEvent* StopOfThisThread();

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

/// Starts a program of the terminal's files. The parameters are split at blanks outside double
/// quotes; no shell sees them. With `wait`, returns when it has ended.
/// 2 when the file is missing, 193 when it is no program.
[[nodiscard]] SystemError RunApplication(QStringView path, QStringView parameters, bool wait);

} // namespace ks::platform
