#include "platform/stream.h"

#include "platform/process.h"
#include "platform/terminal.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

namespace ks::platform {
namespace {

struct BaudRate {
    int bitsPerSecond;
    speed_t speed;
};

constexpr BaudRate kBaudRates[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

/// Without a speed the line keeps its own.
SystemError MakeRawLine(int descriptor, std::optional<speed_t> speed) {
    termios line;
    if (tcgetattr(descriptor, &line) != 0)
        return ERROR_INVALID_PARAMETER;
    cfmakeraw(&line);
    if (speed)
        cfsetspeed(&line, *speed);
    line.c_cflag = (line.c_cflag | CLOCAL | CREAD) & ~(CSTOPB | CRTSCTS);
    line.c_iflag &= ~(IXOFF | IXANY);
    return tcsetattr(descriptor, TCSANOW, &line) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

/// For reading and writing, so that a FIFO does not end when its last writer leaves.
CDescriptor OpenDevice(const std::string& hostPath) {
    return CDescriptor(open(hostPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

SystemError Await(Waitable wanted, CDeadline deadline, const CEvent* stop) {
    const std::optional<size_t> ready =
        WaitForAny({stop, CTerminationHandler::StopOfThisThread(), wanted}, deadline);
    if (!ready)
        return ERROR_TIMEOUT;
    return *ready == 2 ? ERROR_SUCCESS : ERROR_OPERATION_ABORTED;
}

bool ShouldRetry() {
    return errno == EAGAIN || errno == EINTR;
}

struct Lookup {
    CEvent done;
    std::atomic<uint32_t> address = INADDR_NONE;
};

void RunLookup(const std::string& name, const std::shared_ptr<Lookup>& lookup) {
    const addrinfo hints = {.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0) {
        lookup->address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(found);
    }
    lookup->done.Set();
}

} // namespace

SystemError CByteStream::OpenSerialPort(QStringView portName, int baudRate) {
    Close();
    const QStringView name = portName.endsWith(u':') ? portName.chopped(1) : portName;
    const auto isDigit = [](QChar character) { return character.isDigit(); };
    if (!name.startsWith(u"COM", Qt::CaseInsensitive) ||
        !std::ranges::all_of(name.sliced(3), isDigit))
        return ERROR_FILE_NOT_FOUND;
    const std::string number = name.sliced(3).toUtf8().toStdString();
    return OpenSerialDevice(TerminalFolder("devices/COM" + number), baudRate);
}

SystemError CByteStream::OpenSerialDevice(const std::string& hostPath, int baudRate) {
    Close();
    const auto* rate = std::ranges::find(kBaudRates, baudRate, &BaudRate::bitsPerSecond);
    if (rate == std::end(kBaudRates))
        return ERROR_INVALID_PARAMETER;
    CDescriptor line = OpenDevice(hostPath);
    if (!line.IsOpen() || flock(line.Get(), LOCK_EX | LOCK_NB) != 0)
        return ErrorFromErrno(errno);
    if (const SystemError error = MakeRawLine(line.Get(), rate->speed))
        return error;
    m_descriptor = std::move(line);
    m_isSocket = false;
    return ERROR_SUCCESS;
}

SystemError CByteStream::OpenInputDevice(const std::string& hostPath) {
    Close();
    CDescriptor device = OpenDevice(hostPath);
    struct stat status;
    if (!device.IsOpen() || fstat(device.Get(), &status) != 0)
        return ErrorFromErrno(errno);
    if (!S_ISFIFO(status.st_mode)) {
        if (const SystemError error = MakeRawLine(device.Get(), std::nullopt))
            return error;
    }
    m_descriptor = std::move(device);
    m_isSocket = false;
    return ERROR_SUCCESS;
}

SystemError CByteStream::ConnectTcp(QStringView host, uint16_t port, CDeadline deadline,
                                    const CEvent* stop) {
    Close();
    sockaddr_in peer = {.sin_family = AF_INET, .sin_port = htons(port)};
    if (const SystemError error = ResolveHost(host, peer.sin_addr.s_addr, deadline, stop))
        return error;
    CDescriptor connection(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!connection.IsOpen())
        return ErrorFromErrno(errno);
    const int on = 1;
    setsockopt(connection.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(connection.Get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 &&
        errno != EINPROGRESS)
        return ErrorFromErrno(errno);
    if (const SystemError error = Await({connection.Get(), Readiness::Writable}, deadline, stop))
        return error == ERROR_TIMEOUT ? WSAETIMEDOUT : error;

    // A refused connection is writable too.
    int failure = 0;
    socklen_t size = sizeof failure;
    if (getsockopt(connection.Get(), SOL_SOCKET, SO_ERROR, &failure, &size) != 0)
        failure = errno;
    if (failure != 0)
        return ErrorFromErrno(failure);
    m_descriptor = std::move(connection);
    m_isSocket = true;
    return ERROR_SUCCESS;
}

SystemError CByteStream::Read(std::span<char> buffer, size_t& count, CDeadline deadline,
                              const CEvent* stop) {
    count = 0;
    if (!IsOpen() || buffer.empty())
        return ERROR_INVALID_HANDLE;
    for (;;) {
        if (const SystemError error = Await(Readable(), deadline, stop))
            return error;
        const ssize_t got = read(m_descriptor.Get(), buffer.data(), buffer.size());
        if (got > 0) {
            count = static_cast<size_t>(got);
            return ERROR_SUCCESS;
        }
        if (got < 0 && ShouldRetry())
            continue;
        if (!m_isSocket)
            return ERROR_BROKEN_PIPE;
        return got == 0 ? WSAECONNRESET : ErrorFromErrno(errno);
    }
}

SystemError CByteStream::Write(std::string_view bytes, CDeadline deadline, const CEvent* stop) {
    if (!IsOpen())
        return ERROR_INVALID_HANDLE;
    const int descriptor = m_descriptor.Get();
    while (!bytes.empty()) {
        const ssize_t sent = m_isSocket ? send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                        : write(descriptor, bytes.data(), bytes.size());
        if (sent >= 0)
            bytes.remove_prefix(static_cast<size_t>(sent));
        else if (!ShouldRetry())
            return m_isSocket ? ErrorFromErrno(errno) : ERROR_BROKEN_PIPE;
        else if (const SystemError error = Await({descriptor, Readiness::Writable}, deadline, stop))
            return error;
    }
    return ERROR_SUCCESS;
}

SystemError ResolveHost(QStringView host, uint32_t& address, CDeadline deadline,
                        const CEvent* stop) {
    const std::string name = host.toUtf8().toStdString();
    if (name.empty())
        return WSAHOST_NOT_FOUND;
    if (inet_pton(AF_INET, name.c_str(), &address) == 1)
        return ERROR_SUCCESS;

    // The resolver cannot be interrupted. A lookup that we stop waiting for is left to end by
    // itself; it shares nothing with the program but this record.
    const auto lookup = std::make_shared<Lookup>();
    std::thread resolver(RunLookup, name, lookup);
    if (const SystemError error = Await(&lookup->done, deadline, stop)) {
        resolver.detach();
        return error == ERROR_TIMEOUT ? WSAHOST_NOT_FOUND : error;
    }
    resolver.join();
    address = lookup->address;
    return address == INADDR_NONE ? WSAHOST_NOT_FOUND : ERROR_SUCCESS;
}

} // namespace ks::platform
