#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QProcess;

/// Servers that share no code with the program. Each is a process of its own on a free loopback
/// port, so the test's thread may block in the client.
namespace ks::test {

/// The account that the FTP, SMTP and POP3 servers know.
inline const QString kServerUser = QStringLiteral("user");
inline const QString kServerPassword = QStringLiteral("secret");

/// Runs `script argument Folder()`, which prints its port and ends when its input closes.
class PythonServer {
public:
    explicit PythonServer(std::string_view argument,
                          std::string_view script = "tests/support/servers.py");
    ~PythonServer();

    [[nodiscard]] uint16_t Port() const { return m_port; }
    /// The server's own scratch folder, or an entry in it.
    [[nodiscard]] std::filesystem::path Folder(std::string_view entry = {}) const;
    /// The commands that an FTP or POP3 server has received so far.
    [[nodiscard]] std::vector<std::string> Commands() const;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_process;
    uint16_t m_port = 0;
};

/// pyftpdlib. The account "reader" may neither write nor delete. Some names provoke a fault: an
/// upload of "*.full" is refused at its end with 552, one of "*.mute" is never confirmed, a
/// download of "*.cut" ends short of its size, and "*.nosize" has no size.
class FtpServer : public PythonServer {
public:
    FtpServer() : PythonServer("ftp") {}

    [[nodiscard]] QString Url(QStringView name, QStringView user = kServerUser) const;
    /// The host path of a file on the server.
    [[nodiscard]] std::filesystem::path File(std::string_view name) const;
};

/// http.server. It gives the queued replies in order, and then 404.
class HttpServer : public PythonServer {
public:
    enum class Security { None, SelfSigned };

    struct Request {
        std::string method;
        std::string target;
        /// The same for the requests of one connection.
        std::string clientPort;
        /// "Name: value" each.
        std::vector<std::string> headers;
        std::string body;
    };

    explicit HttpServer(Security security = Security::None);

    /// `target` starts with "/".
    [[nodiscard]] QString Url(QStringView target = u"/") const;
    void Queue(std::string_view body, int status = 200, std::string_view location = {});
    /// A reply of status 200 whose body is `head`, `filler` `repeats` times, then `tail`, made as
    /// it is sent, so that a body of any length takes the memory of neither side.
    void QueueRepeating(std::string_view head, std::string_view filler, int repeats,
                        std::string_view tail);
    [[nodiscard]] std::vector<Request> Requests() const;

private:
    const Security m_security;
    int m_queued = 0;
};

/// aiosmtpd. A login is optional, and recipients "nobody@..." are refused with 550.
class SmtpServer : public PythonServer {
public:
    struct Mail {
        /// The sender and the recipients, joined by blanks.
        std::string envelope;
        std::string raw;
        /// As Python's `email` decodes them; the text and the names are UTF-8.
        std::string text;
        std::map<std::string, std::string> files;
    };

    SmtpServer() : PythonServer("smtp") {}

    [[nodiscard]] std::vector<Mail> Delivered() const;
};

/// It cuts short replies into single bytes and joins long ones, and deletes only at QUIT. It
/// refuses to delete a message with the header "X-Keep: yes", and never finishes sending one that
/// has the line "<hang>".
class Pop3Server : public PythonServer {
public:
    Pop3Server() : PythonServer("pop3") {}

    /// Any line ends will do.
    void Add(std::string_view message);
    /// By the order of adding, from 1.
    [[nodiscard]] bool Holds(int number) const;

private:
    int m_added = 0;
};

} // namespace ks::test
