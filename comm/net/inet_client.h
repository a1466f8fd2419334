#pragma once

#include "base/result.h"
#include "platform/url_session.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

enum class HttpMethod { Get = 1, Post = 2 };

inline constexpr int HTTP_STATUS_OK = 200;
inline constexpr int FTP_REPLY_FILE_UNAVAILABLE = 550;

/// HTTP requests and FTP files for one job, on the caller's thread. Connections are kept between
/// calls. One FTP file is open at a time; any other request, and the destructor, abandon it.
///
/// Failures are the ERROR_INTERNET_ numbers of platform/url_session.h. What an FTP server refuses
/// is ERROR_INTERNET_EXTENDED_ERROR, and GetFtpReplyCode tells why. Nothing is retried.
class CInetClient {
public:
    /// How long connecting, or a server's silence, may last; never a limit on a whole transfer.
    /// 0 or less restores the default of 30 s.
    void SetTimeouts(Milliseconds timeout);
    /// Header lines for every HTTP request, in place of the form content type.
    void SetHeaders(QStringView headers);

    /// A POST sends the URL's query as its body. Any status code is a success.
    [[nodiscard]] Result SendRequest(HttpMethod method, QStringView url);
    /// For a series of requests to one URL; a POST leaves the URL's query out.
    void PrepareRequest(HttpMethod method, QStringView url);
    [[nodiscard]] Result SendPreparedRequest(std::string_view body);
    /// The reply's body goes to `sink` as it arrives, of any length, and not to ReadResponseData.
    [[nodiscard]] Result SendPreparedRequest(std::string_view body, platform::BodySink sink);

    /// Of the last request that succeeded; valid until the next one. The body may be empty, and
    /// its text form ends at the first zero byte.
    [[nodiscard]] int GetStatusCode() const { return m_response.status; }
    [[nodiscard]] std::string_view ReadResponseData() const { return m_response.body; }
    [[nodiscard]] std::string_view ReadResponseText() const;

    /// Succeeds once the server has agreed to take the file. Paths start at the server's root.
    [[nodiscard]] Result FtpOpenUpload(QStringView url, bool passive);
    [[nodiscard]] Result FtpWrite(std::string_view bytes);
    /// Succeeds only when the server has confirmed the whole file.
    [[nodiscard]] Result FtpCloseUpload();

    /// Fails for a missing file.
    [[nodiscard]] Result FtpOpenDownload(QStringView url, bool passive);
    /// Of the open download; empty when the server does not tell.
    [[nodiscard]] std::optional<int64_t> GetFtpFileSize() const;
    /// `count` is 0 only at the end of a complete file. A file that breaks off gives all that
    /// arrived and then RESULT_FILE_UNAVAILABLE.
    [[nodiscard]] Result FtpRead(std::span<char> buffer, size_t& count);
    void FtpCloseDownload();

    /// Succeeds once logged in, even when the server refuses: accounts that may not delete still
    /// import.
    [[nodiscard]] Result FtpDelete(QStringView url, bool passive);

    /// The server's last reply in the last FTP operation; -1 when there was none.
    [[nodiscard]] int GetFtpReplyCode() const;

private:
    Result Send(platform::HttpRequest request);

    platform::CUrlSession m_session;
    std::vector<std::string> m_headers;
    platform::HttpRequest m_prepared;
    platform::HttpResponse m_response;
};

} // namespace ks
