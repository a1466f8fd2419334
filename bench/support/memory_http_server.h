#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ks::bench {

/// An HTTP/1.1 server on a loopback port in a thread of its own, which answers every request with
/// the next queued body, and then with 404. It keeps the bodies in memory and looks at nothing of a
/// request but its length, so that a transfer's time and heap are the client's own.
class CMemoryHttpServer {
public:
    CMemoryHttpServer();
    ~CMemoryHttpServer();
    CMemoryHttpServer(const CMemoryHttpServer&) = delete;
    CMemoryHttpServer& operator=(const CMemoryHttpServer&) = delete;

    [[nodiscard]] QString Url() const;
    void Queue(std::string body);
    /// Of all connections so far.
    [[nodiscard]] int Requests() const;

private:
    void Accept();
    void Serve(int connection);
    /// The body of the next reply, or null.
    const std::string* Next();

    int m_listener = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    /// Kept to the end, so that the heap does not shrink under a measured transfer.
    std::deque<std::string> m_replies;
    int m_requests = 0;
    std::vector<int> m_connections;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

} // namespace ks::bench
