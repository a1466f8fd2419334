#pragma once

#include "platform/clock.h"
#include "platform/errors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

inline constexpr SystemError ERROR_HANDLE_EOF = 38;
inline constexpr SystemError ERROR_INTERNET_TIMEOUT = 12002;
/// An FTP server refused.
inline constexpr SystemError ERROR_INTERNET_EXTENDED_ERROR = 12003;
inline constexpr SystemError ERROR_INTERNET_INTERNAL_ERROR = 12004;
inline constexpr SystemError ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr SystemError ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
inline constexpr SystemError ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr SystemError ERROR_INTERNET_INCORRECT_PASSWORD = 12014;
inline constexpr SystemError ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr SystemError ERROR_INTERNET_CONNECTION_ABORTED = 12030;
inline constexpr SystemError ERROR_INTERNET_CONNECTION_RESET = 12031;
inline constexpr SystemError ERROR_INTERNET_INVALID_CA = 12045;
inline constexpr SystemError ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr SystemError ERROR_HTTP_REDIRECT_FAILED = 12156;
inline constexpr SystemError ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

namespace platform {

/// Something on a server. The texts are bytes as they go on the wire.
struct RemoteObject {
    /// In UTF-8.
    std::string host;
    /// 0 is the service's own.
    uint16_t port = 0;
    std::string user;
    std::string password;
    /// For HTTP with its query; for FTP the file's name from the server's root.
    std::string path;
};

/// Takes a reply's body in the pieces in which it arrives, with the reply's status. False ends the
/// transfer, and Send then gives ERROR_NOT_ENOUGH_MEMORY.
using BodySink = std::function<bool(int status, std::string_view piece)>;

struct HttpRequest {
    RemoteObject object;
    bool secure = false;
    bool post = false;
    /// "Name: value" each.
    std::vector<std::string> headers;
    std::string body;
    /// When set, the reply's body goes here instead of into HttpResponse::body, with no bound.
    BodySink sink;
};

struct HttpResponse {
    int status = 0;
    std::string body;
};

/// HTTP and FTP over connections that are kept for the object's life. Redirects are followed and
/// certificates verified. One transfer is open at a time: starting another abandons it.
class CUrlSession {
public:
    static constexpr Milliseconds kDefaultTimeout = 30s;
    /// The most of a reply's body that Send holds.
    static constexpr size_t kLargestBody = 64 << 20;

    CUrlSession();
    ~CUrlSession();

    /// The longest time in which nothing moves, connecting included.
    void SetTimeout(Milliseconds timeout);

    /// A body of more than kLargestBody gives ERROR_NOT_ENOUGH_MEMORY, unless a sink takes it.
    [[nodiscard]] SystemError Send(const HttpRequest& request, HttpResponse& response);

    /// Both return once the server has accepted the transfer.
    [[nodiscard]] SystemError OpenDownload(const RemoteObject& file, bool passive);
    [[nodiscard]] SystemError OpenUpload(const RemoteObject& file, bool passive);
    [[nodiscard]] std::optional<int64_t> DownloadSize() const;
    /// `count` is 0 at the end of the file; one that broke off ends in ERROR_HANDLE_EOF.
    [[nodiscard]] SystemError Read(std::span<char> buffer, size_t& count);
    [[nodiscard]] SystemError Write(std::string_view bytes);
    /// Ends an upload and waits for the server's verdict.
    [[nodiscard]] SystemError FinishUpload();
    void Abandon();

    /// A refusal is no failure; LastFtpReply shows it.
    [[nodiscard]] SystemError Delete(const RemoteObject& file, bool passive);

    /// Of the last transfer; -1 when the server said nothing.
    [[nodiscard]] int LastFtpReply() const;

private:
    class CTransfer;
    const std::unique_ptr<CTransfer> m_transfer;
};

} // namespace platform
} // namespace ks
