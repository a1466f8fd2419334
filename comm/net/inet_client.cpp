#include "comm/net/inet_client.h"

#include "base/code_pages.h"
#include "base/text.h"
#include "comm/net/url.h"

namespace ks {
namespace {

constexpr char kDefaultHost[] = "localhost";
constexpr char kFormContentType[] = "Content-Type: application/x-www-form-urlencoded";

platform::RemoteObject RemoteObjectOf(const UrlParts& url, QStringView path) {
    return {.host = url.host.isEmpty() ? kDefaultHost : url.host.toStdString(),
            .port = url.port,
            .user = WideToAnsi(url.user),
            .password = WideToAnsi(url.password),
            .path = WideToAnsi(path)};
}

platform::RemoteObject FtpFileOf(QStringView url) {
    const UrlParts parts = SplitUrl(url);
    return RemoteObjectOf(parts, parts.path + parts.query);
}

platform::HttpRequest HttpRequestOf(HttpMethod method, const UrlParts& url) {
    const bool post = method == HttpMethod::Post;
    return {.object = RemoteObjectOf(url, post ? url.path : url.path + url.query),
            .secure = url.secure,
            .post = post};
}

Result FileResult(SystemError error) {
    return error == ERROR_HANDLE_EOF ? RESULT_FILE_UNAVAILABLE : error;
}

} // namespace

void CInetClient::SetTimeouts(Milliseconds timeout) {
    m_session.SetTimeout(timeout > 0ms ? timeout : platform::CUrlSession::kDefaultTimeout);
}

void CInetClient::SetHeaders(QStringView headers) {
    m_headers.clear();
    for (const QString& line : SplitLinesW(headers)) {
        if (!line.isEmpty())
            m_headers.push_back(WideToAnsi(line));
    }
}

Result CInetClient::SendRequest(HttpMethod method, QStringView url) {
    const UrlParts parts = SplitUrl(url);
    platform::HttpRequest request = HttpRequestOf(method, parts);
    if (request.post)
        request.body = WideToAnsi(parts.query.mid(1));
    return Send(std::move(request));
}

void CInetClient::PrepareRequest(HttpMethod method, QStringView url) {
    m_prepared = HttpRequestOf(method, SplitUrl(url));
}

Result CInetClient::SendPreparedRequest(std::string_view body) {
    return SendPreparedRequest(body, {});
}

Result CInetClient::SendPreparedRequest(std::string_view body, platform::BodySink sink) {
    platform::HttpRequest request = m_prepared;
    request.body = body;
    request.sink = std::move(sink);
    return Send(std::move(request));
}

Result CInetClient::Send(platform::HttpRequest request) {
    request.headers = m_headers;
    if (request.headers.empty())
        request.headers.emplace_back(kFormContentType);
    m_response = {};
    return m_session.Send(request, m_response);
}

std::string_view CInetClient::ReadResponseText() const {
    return UpToZero(m_response.body);
}

Result CInetClient::FtpOpenUpload(QStringView url, bool passive) {
    return m_session.OpenUpload(FtpFileOf(url), passive);
}

Result CInetClient::FtpWrite(std::string_view bytes) {
    return FileResult(m_session.Write(bytes));
}

Result CInetClient::FtpCloseUpload() {
    return m_session.FinishUpload();
}

Result CInetClient::FtpOpenDownload(QStringView url, bool passive) {
    return FileResult(m_session.OpenDownload(FtpFileOf(url), passive));
}

std::optional<int64_t> CInetClient::GetFtpFileSize() const {
    return m_session.DownloadSize();
}

Result CInetClient::FtpRead(std::span<char> buffer, size_t& count) {
    return FileResult(m_session.Read(buffer, count));
}

void CInetClient::FtpCloseDownload() {
    m_session.Abandon();
}

Result CInetClient::FtpDelete(QStringView url, bool passive) {
    return m_session.Delete(FtpFileOf(url), passive);
}

int CInetClient::GetFtpReplyCode() const {
    return m_session.LastFtpReply();
}

} // namespace ks
