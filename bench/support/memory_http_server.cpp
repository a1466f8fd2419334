#include "bench/support/memory_http_server.h"

#include "bench/support/figure.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ks::bench {
namespace {

constexpr std::string_view kEndOfHead = "\r\n\r\n";

bool SendAll(int connection, std::string_view data) {
    while (!data.empty()) {
        const ssize_t sent = ::send(connection, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

/// The value of the header "Content-Length", or 0.
size_t ContentLength(std::string head) {
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::string_view kName = "\r\ncontent-length:";
    const size_t at = head.find(kName);
    return at == std::string::npos ? 0 : std::stoul(head.substr(at + kName.size()));
}

} // namespace

CMemoryHttpServer::CMemoryHttpServer() : m_listener(::socket(AF_INET, SOCK_STREAM, 0)) {
    Require(m_listener >= 0, "a listening socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    Require(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                ::listen(m_listener, 16) == 0 &&
                ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0,
            "a loopback port");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { Accept(); });
}

CMemoryHttpServer::~CMemoryHttpServer() {
    ::shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    {
        const std::scoped_lock lock(m_mutex);
        for (const int connection : m_connections)
            ::shutdown(connection, SHUT_RDWR);
    }
    for (std::thread& thread : m_threads)
        thread.join();
    for (const int connection : m_connections)
        ::close(connection);
    ::close(m_listener);
}

QString CMemoryHttpServer::Url() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

void CMemoryHttpServer::Queue(std::string body) {
    const std::scoped_lock lock(m_mutex);
    m_replies.push_back(std::move(body));
}

int CMemoryHttpServer::Requests() const {
    const std::scoped_lock lock(m_mutex);
    return m_requests;
}

void CMemoryHttpServer::Accept() {
    for (int connection; (connection = ::accept(m_listener, nullptr, nullptr)) >= 0;) {
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const std::scoped_lock lock(m_mutex);
        m_connections.push_back(connection);
        m_threads.emplace_back([this, connection] { Serve(connection); });
    }
}

const std::string* CMemoryHttpServer::Next() {
    const std::scoped_lock lock(m_mutex);
    const auto number = static_cast<size_t>(m_requests++);
    return number < m_replies.size() ? &m_replies[number] : nullptr;
}

void CMemoryHttpServer::Serve(int connection) {
    std::string received;
    char buffer[16 * 1024];
    for (;;) {
        size_t endOfHead;
        while ((endOfHead = received.find(kEndOfHead)) == std::string::npos) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            received.append(buffer, static_cast<size_t>(got));
        }
        const size_t end =
            endOfHead + kEndOfHead.size() + ContentLength(received.substr(0, endOfHead + 2));
        while (received.size() < end) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            received.append(buffer, static_cast<size_t>(got));
        }
        received.erase(0, end);

        const std::string* body = Next();
        const std::string head = std::string(body ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                                 "\r\nContent-Length: " + std::to_string(body ? body->size() : 0) +
                                 "\r\n\r\n";
        if (!SendAll(connection, head) || (body && !SendAll(connection, *body)))
            return;
    }
}

} // namespace ks::bench
