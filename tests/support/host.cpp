#include "tests/support/host.h"

#include "platform/host_files.h"
#include "platform/messages.h"

#include <QApplication>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

void PrintTo(const QString& text, std::ostream* stream) {
    *stream << '"' << text.toStdString() << '"';
}

namespace ks::test {
namespace {

using namespace std::chrono_literals;

platform::CDescriptor BindLoopback(uint16_t& port) {
    platform::CDescriptor bound(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in address = {.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(bound.Get(), generic, size) != 0 || getsockname(bound.Get(), generic, &size) != 0)
        qFatal("No loopback port");
    port = ntohs(address.sin_port);
    return bound;
}

} // namespace

void IsolateProcess() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KS_ROOT", "/dev/null/no-terminal-folder");
    qputenv("no_proxy", "*");
    std::signal(SIGPIPE, SIG_IGN);
}

void NeedApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv); // main deletes it
}

static std::function<void()> messagePump = platform::PumpMessages;

void SetMessagePump(std::function<void()> pump) {
    messagePump = pump ? std::move(pump) : platform::PumpMessages;
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + 1min;
    const QCoreApplication* application = QCoreApplication::instance();
    const bool pumps = application && application->thread() == QThread::currentThread();
    for (auto pause = 0us; !condition(); pause = std::min(pause + 50us, 2000us)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(pause);
        if (pumps)
            messagePump();
    }
    return true;
}

std::filesystem::path SourcePath(std::string_view relative) {
    return std::filesystem::path(KS_SOURCE_FOLDER) / relative;
}

std::filesystem::path BinaryPath(std::string_view name) {
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename(name);
}

void CopyProgramTo(const std::filesystem::path& folder) {
    for (const char* file : {"KS", "libks_platform.so"})
        std::filesystem::copy_file(BinaryPath(file), folder / file);
}

std::string ReadHostFile(const std::filesystem::path& path) {
    return platform::ReadHostFile(path).value_or("");
}

void WriteHostFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    if (!(std::ofstream(path, std::ios::binary) << bytes << std::flush))
        qFatal("Cannot write %s", path.c_str());
}

ToolResult RunTool(const std::vector<std::string>& command, const std::filesystem::path& folder,
                   std::string_view input) {
    QStringList arguments;
    for (const std::string& word : command)
        arguments.append(QString::fromStdString(word));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.start(arguments.first(), arguments.sliced(1));
    if (!process.waitForStarted(-1))
        return {};
    process.write(input.data(), std::ssize(input));
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

std::string Hex(std::string_view digits) {
    return QByteArray::fromHex(QByteArrayView(digits).toByteArray()).toStdString();
}

Peer Peer::SerialLine(const std::filesystem::path& link) {
    Peer peer(platform::CDescriptor(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)));
    char device[64];
    if (unlockpt(peer.Descriptor()) != 0 ||
        ptsname_r(peer.Descriptor(), device, sizeof device) != 0)
        qFatal("No pseudo-terminal");
    peer.m_otherEnd = platform::CDescriptor(open(device, O_RDWR | O_NOCTTY | O_CLOEXEC));
    termios line;
    tcgetattr(peer.m_otherEnd.Get(), &line);
    cfmakeraw(&line);
    tcsetattr(peer.m_otherEnd.Get(), TCSANOW, &line);
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(device, link);
    return peer;
}

void Peer::Send(std::string_view bytes) {
    // What a closed connection does not take is lost, as it would be for any peer.
    std::ignore = WaitUntil([&] {
        const ssize_t sent = write(Descriptor(), bytes.data(), bytes.size());
        if (sent > 0)
            bytes.remove_prefix(static_cast<size_t>(sent));
        return bytes.empty() || (sent < 0 && errno != EAGAIN);
    });
}

std::string Peer::Receive(size_t count) {
    std::string bytes(count, '\0');
    size_t received = 0;
    std::ignore = WaitUntil([&] {
        const ssize_t got = read(Descriptor(), bytes.data() + received, count - received);
        if (got > 0)
            received += static_cast<size_t>(got);
        return received == count || got == 0 || (got < 0 && errno != EAGAIN);
    });
    bytes.resize(received);
    return bytes;
}

Listener::Listener() {
    m_socket = BindLoopback(m_port);
    listen(m_socket.Get(), SOMAXCONN);
}

Peer Listener::Accept() {
    int connection = -1;
    if (!WaitUntil([&] {
            connection = accept4(m_socket.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            return connection >= 0;
        }))
        return {};
    const int on = 1;
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return Peer(platform::CDescriptor(connection));
}

uint16_t ClosedPort() {
    static uint16_t port = 0;
    static const platform::CDescriptor reserved = BindLoopback(port);
    return port;
}

} // namespace ks::test
