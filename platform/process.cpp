#include "platform/process.h"

#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/terminal.h"
#include "platform/wait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace ks::platform {
namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

/// An abstract address: it needs no file and vanishes with its process.
sockaddr_un InstanceAddress(int terminalFolder) {
    struct stat status = {};
    fstat(terminalFolder, &status);
    const std::string name =
        "ks-" + std::to_string(status.st_dev) + '-' + std::to_string(status.st_ino);
    sockaddr_un address = {.sun_family = AF_UNIX};
    name.copy(&address.sun_path[1], sizeof address.sun_path - 1);
    return address;
}

std::unique_ptr<QSocketNotifier> WhenReadable(int descriptor, std::function<void()> action) {
    auto notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, std::move(action));
    return notifier;
}

CEvent& TerminationEvent() {
    static CEvent event;
    return event;
}

/// The event's state where a read costs nothing. Lock-free, so the signal handler may set it.
std::atomic<bool> terminationPending = false;
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

CSingleInstance::CSingleInstance() = default;
CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::Acquire(std::function<void()> onSecondStart) {
    m_lock = CDescriptor(open(TerminalFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    m_socket = CDescriptor(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const sockaddr_un instance = InstanceAddress(m_lock.Get());
    const auto* address = reinterpret_cast<const sockaddr*>(&instance);
    if (flock(m_lock.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        sendto(m_socket.Get(), "", 1, 0, address, sizeof instance);
        return false;
    }
    if (bind(m_socket.Get(), address, sizeof instance) == 0) {
        m_notifier = WhenReadable(m_socket.Get(), [this, raise = std::move(onSecondStart)] {
            char request = 0;
            if (recv(m_socket.Get(), &request, 1, 0) > 0 && raise)
                raise();
        });
    }
    return true;
}

CTerminationHandler::CTerminationHandler(std::function<void()> onTerminate)
    : m_notifier(WhenReadable(TerminationEvent().Descriptor(), [end = std::move(onTerminate)] {
          TerminationEvent().Reset();
          terminationPending.store(false, std::memory_order_relaxed);
          end();
      })) {
    struct sigaction action = {};
    action.sa_handler = [](int) {
        terminationPending.store(true, std::memory_order_relaxed);
        TerminationEvent().Set();
    };
    action.sa_flags = SA_RESTART;
    for (const int number : kTerminationSignals)
        sigaction(number, &action, nullptr);
}

bool CTerminationHandler::IsPending() {
    return terminationPending.load(std::memory_order_relaxed);
}

const CEvent* CTerminationHandler::StopOfThisThread() {
    const QCoreApplication* const application = QCoreApplication::instance();
    const bool onUiThread = application && QThread::currentThread() == application->thread();
    return onUiThread ? &TerminationEvent() : nullptr;
}

CTerminationHandler::~CTerminationHandler() {
    for (const int number : kTerminationSignals)
        std::signal(number, SIG_DFL);
}

SystemError RunApplication(QStringView path, QStringView parameters, bool wait) {
    const std::optional<FileInfo> file = GetFileInfo(path);
    if (!file)
        return ERROR_FILE_NOT_FOUND;
    const std::string program = ToHostPath(path);
    if (file->isFolder || access(program.c_str(), X_OK) != 0)
        return ERROR_BAD_EXE_FORMAT;

    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(QProcess::splitCommand(parameters));
    process.setWorkingDirectory(QString::fromStdString(HostFolderOf(program)));
    process.setStandardInputFile(QProcess::nullDevice());
    if (!wait)
        return process.startDetached() ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        return ERROR_BAD_EXE_FORMAT;
    process.waitForFinished(-1);
    return ERROR_SUCCESS;
}

} // namespace ks::platform
