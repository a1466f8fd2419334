#include "tests/support/servers.h"

#include "base/format.h"
#include "tests/support/host.h"

#include <QProcess>

#include <iterator>
#include <sstream>

namespace ks::test {
namespace {

/// Debian's own, which sees the packaged modules.
constexpr char kPython[] = "/usr/bin/python3";

/// Up to an empty line or the end.
std::vector<std::string> ReadLines(std::istream& stream) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line) && !line.empty();)
        lines.push_back(line);
    return lines;
}

std::string MessageName(int number) {
    return FormatA("message-%04d", number);
}

} // namespace

PythonServer::PythonServer(std::string_view argument, std::string_view script)
    : m_process(std::make_unique<QProcess>()) {
    std::filesystem::create_directories(Folder("files/home"));
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QString::fromLatin1(kPython),
                     {QStringLiteral("-B"), QString::fromStdString(SourcePath(script)),
                      QString::fromUtf8(argument), m_folder.path()});
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(-1))
            qFatal("The test server did not start");
    }
    m_port = m_process->readLine().trimmed().toUShort();
}

PythonServer::~PythonServer() {
    m_process->kill();
    m_process->waitForFinished(-1);
}

std::filesystem::path PythonServer::Folder(std::string_view entry) const {
    return std::filesystem::path(m_folder.path().toStdString()) / entry;
}

std::vector<std::string> PythonServer::Commands() const {
    std::istringstream log(ReadHostFile(Folder("log")));
    return ReadLines(log);
}

QString FtpServer::Url(QStringView name, QStringView user) const {
    return Format(u"ftp://%s:%s@127.0.0.1:%d/%s", user, kServerPassword, Port(), name);
}

std::filesystem::path FtpServer::File(std::string_view name) const {
    return Folder("files") / name;
}

HttpServer::HttpServer(Security security)
    : PythonServer(security == Security::None ? "http" : "https"), m_security(security) {}

QString HttpServer::Url(QStringView target) const {
    return Format(u"%s://127.0.0.1:%d%s", m_security == Security::None ? "http" : "https", Port(),
                  target);
}

void HttpServer::Queue(std::string_view body, int status, std::string_view location) {
    WriteHostFile(Folder(FormatA("reply-%d", m_queued++)),
                  FormatA("%d\n%s\n", status, location).append(body));
}

void HttpServer::QueueRepeating(std::string_view head, std::string_view filler, int repeats,
                                std::string_view tail) {
    WriteHostFile(Folder(FormatA("reply-%d", m_queued++)),
                  FormatA("200 %d %d %d\n\n", repeats, std::ssize(head),
                          std::ssize(head) + std::ssize(filler))
                      .append(head)
                      .append(filler)
                      .append(tail));
}

std::vector<HttpServer::Request> HttpServer::Requests() const {
    std::vector<Request> requests;
    for (std::filesystem::path file;
         exists(file = Folder(FormatA("request-%d", requests.size())));) {
        std::istringstream stream(ReadHostFile(file));
        const std::vector<std::string> head = ReadLines(stream);
        requests.push_back({head.at(0),
                            head.at(1),
                            head.at(2),
                            {head.begin() + 3, head.end()},
                            {std::istreambuf_iterator<char>(stream), {}}});
    }
    return requests;
}

std::vector<SmtpServer::Mail> SmtpServer::Delivered() const {
    std::vector<Mail> mails;
    for (std::filesystem::path place; exists(place = Folder(FormatA("mail-%d", mails.size())));) {
        Mail mail{ReadHostFile(place / "envelope"), ReadHostFile(place / "raw"),
                  ReadHostFile(place / "text")};
        for (const auto& file : std::filesystem::directory_iterator(place / "files"))
            mail.files[file.path().filename()] = ReadHostFile(file.path());
        mails.push_back(std::move(mail));
    }
    return mails;
}

void Pop3Server::Add(std::string_view message) {
    WriteHostFile(Folder(MessageName(++m_added)), message);
}

bool Pop3Server::Holds(int number) const {
    return exists(Folder(MessageName(number)));
}

} // namespace ks::test
