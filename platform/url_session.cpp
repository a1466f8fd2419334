#include "platform/url_session.h"

#include "platform/curl_library.h"
#include "platform/process.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

namespace ks::platform {
namespace {

constexpr long kMaxRedirects = 20;
constexpr int kNoReply = -1;
constexpr int kFirstRefusalReply = 400;
/// The library has timers of its own, which it serves only when it is called.
constexpr Milliseconds kLongestPoll = 1s;

struct ErrorMapping {
    CURLcode code;
    SystemError error;
};

constexpr ErrorMapping kErrors[] = {
    {CURLE_OK, ERROR_SUCCESS},
    {CURLE_UNSUPPORTED_PROTOCOL, ERROR_INTERNET_UNRECOGNIZED_SCHEME},
    {CURLE_URL_MALFORMAT, ERROR_INTERNET_INVALID_URL},
    {CURLE_COULDNT_RESOLVE_PROXY, ERROR_INTERNET_NAME_NOT_RESOLVED},
    {CURLE_COULDNT_RESOLVE_HOST, ERROR_INTERNET_NAME_NOT_RESOLVED},
    {CURLE_COULDNT_CONNECT, ERROR_INTERNET_CANNOT_CONNECT},
    {CURLE_LOGIN_DENIED, ERROR_INTERNET_INCORRECT_PASSWORD},
    {CURLE_OPERATION_TIMEDOUT, ERROR_INTERNET_TIMEOUT},
    {CURLE_FTP_ACCEPT_TIMEOUT, ERROR_INTERNET_TIMEOUT},
    {CURLE_ABORTED_BY_CALLBACK, ERROR_INTERNET_TIMEOUT},
    {CURLE_PEER_FAILED_VERIFICATION, ERROR_INTERNET_INVALID_CA},
    {CURLE_SSL_CACERT_BADFILE, ERROR_INTERNET_INVALID_CA},
    {CURLE_SSL_CONNECT_ERROR, ERROR_INTERNET_SECURITY_CHANNEL_ERROR},
    {CURLE_TOO_MANY_REDIRECTS, ERROR_HTTP_REDIRECT_FAILED},
    {CURLE_WEIRD_SERVER_REPLY, ERROR_HTTP_INVALID_SERVER_RESPONSE},
    {CURLE_GOT_NOTHING, ERROR_HTTP_INVALID_SERVER_RESPONSE},
    {CURLE_PARTIAL_FILE, ERROR_INTERNET_CONNECTION_ABORTED},
    {CURLE_SEND_ERROR, ERROR_INTERNET_CONNECTION_RESET},
    {CURLE_RECV_ERROR, ERROR_INTERNET_CONNECTION_RESET},
    {CURLE_WRITE_ERROR, ERROR_NOT_ENOUGH_MEMORY},
    {CURLE_OUT_OF_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
};

SystemError ErrorFromCode(CURLcode code) {
    const auto* row = std::ranges::find(kErrors, code, &ErrorMapping::code);
    return row != std::end(kErrors) ? row->error : ERROR_INTERNET_INTERNAL_ERROR;
}

bool IsControl(unsigned char byte) {
    return byte < ' ' || byte == 0x7F;
}

/// The library takes no blanks, control or non-ASCII bytes in a URL.
std::string EscapePath(std::string_view path, std::string_view alsoEscaped) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string escaped;
    for (const char character : path) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte <= ' ' || byte >= 0x7F || alsoEscaped.find(character) != std::string_view::npos)
            escaped += {'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
        else
            escaped += character;
    }
    return escaped;
}

/// False for a host that the library would read as something else, and for a login that would
/// break out of its command.
bool IsAddressable(const RemoteObject& object) {
    return object.host.find_first_of("/\\?#@: ") == std::string::npos &&
           std::ranges::none_of(object.host + object.user + object.password, IsControl);
}

std::string ServerUrl(std::string_view scheme, const RemoteObject& object) {
    std::string url = std::string(scheme) + "://" + object.host;
    if (object.port != 0)
        url += ':' + std::to_string(object.port);
    return url + '/';
}

std::string_view WithoutLeadingSlash(std::string_view path) {
    return path.substr(path.starts_with('/') ? 1 : 0);
}

/// Without the escaped slash the path would start in the login folder.
std::string FtpFileUrl(const RemoteObject& file) {
    return ServerUrl("ftp", file) + "%2F" + EscapePath(WithoutLeadingSlash(file.path), "%#?;");
}

/// A handle exists only when the library has loaded.
template <auto CurlLibrary::*Free>
struct Deleter {
    void operator()(auto* handle) const { (Curl()->*Free)(handle); }
};

} // namespace

/// Drives one transfer at a time in small steps, so that the caller decides when bytes move and
/// the program's clock decides when the server has been silent for too long.
class CUrlSession::CTransfer {
public:
    enum class Kind { Http, Download, Upload, Delete };

    ~CTransfer() { Abandon(); }

    void SetTimeout(Milliseconds timeout) { m_timeout = timeout; }

    /// Makes a fresh request, for Set, AddLine and SetSink to complete and Start to begin.
    [[nodiscard]] SystemError Prepare(Kind kind, const RemoteObject& object,
                                      const std::string& url);
    [[nodiscard]] SystemError PrepareFtp(Kind kind, const RemoteObject& file,
                                         const std::string& url, bool passive);
    template <typename Value>
    void Set(CURLoption option, Value value) {
        Curl()->easy_setopt(m_request.get(), option, value);
    }
    /// To the request's one list of headers or commands.
    void AddLine(CURLoption list, const std::string& line);
    /// Hands what arrives to `sink` instead of keeping it.
    void SetSink(BodySink sink) { m_sink = std::move(sink); }
    void Start();
    void Abandon();

    /// Runs the transfer until `reached` or to its end; a failure before that point is returned.
    [[nodiscard]] SystemError RunUntil(const std::function<bool()>& reached);
    [[nodiscard]] SystemError RunToEnd() {
        return RunUntil([] { return false; });
    }

    [[nodiscard]] bool Is(Kind kind) const { return m_request && m_kind == kind; }
    [[nodiscard]] int LastReply() const { return m_lastReply; }
    [[nodiscard]] int Status() const;
    [[nodiscard]] std::optional<int64_t> AnnouncedSize() const;
    /// What has arrived; the caller removes what it takes.
    [[nodiscard]] std::string& Received() { return m_received; }

    [[nodiscard]] bool WantsBytes() const { return m_paused; }
    [[nodiscard]] SystemError Upload(std::string_view bytes);
    [[nodiscard]] SystemError FinishUpload();

private:
    static size_t OnReplyLine(char* line, size_t, size_t size, void* self);
    static size_t OnReceive(char* bytes, size_t, size_t size, void* self);
    static size_t OnSend(char* buffer, size_t, size_t size, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent);

    void Step();
    void Resume();
    void End(SystemError outcome);
    [[nodiscard]] SystemError Explain(CURLcode code) const;
    void NoteActivity() { m_idleDeadline = m_timeout; }
    [[nodiscard]] bool IsStopped() const { return m_stop && m_stop->IsSet(); }

    /// Keeps the connections.
    std::unique_ptr<CURLM, Deleter<&CurlLibrary::multi_cleanup>> m_pool;
    std::unique_ptr<curl_slist, Deleter<&CurlLibrary::slist_free_all>> m_lines;
    std::unique_ptr<CURL, Deleter<&CurlLibrary::easy_cleanup>> m_request;

    Milliseconds m_timeout = kDefaultTimeout;
    CDeadline m_idleDeadline = kForever;
    /// The program's end, which no server may hold up.
    const CEvent* m_stop = nullptr;
    Kind m_kind = Kind::Http;
    /// Empty while the transfer runs.
    std::optional<SystemError> m_outcome = ERROR_INVALID_HANDLE;
    int m_lastReply = kNoReply;
    curl_off_t m_bytesMoved = 0;
    std::string m_received;
    BodySink m_sink;
    bool m_receivedAny = false;
    std::string_view m_toSend;
    bool m_sentAll = false;
    bool m_paused = false;
};

SystemError CUrlSession::CTransfer::Prepare(Kind kind, const RemoteObject& object,
                                            const std::string& url) {
    Abandon();
    m_kind = kind;
    m_lastReply = kNoReply;
    if (!IsAddressable(object))
        return ERROR_INTERNET_INVALID_URL;

    const CurlLibrary* const curl = Curl();
    if (!m_pool && curl)
        m_pool.reset(curl->multi_init());
    m_request.reset(m_pool ? curl->easy_init() : nullptr);
    if (!m_request)
        return ERROR_INTERNET_INTERNAL_ERROR;

    Set(CURLOPT_URL, url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    Set(CURLOPT_PATH_AS_IS, 1L);
    // Giving up must not wait for a name lookup that hangs.
    Set(CURLOPT_QUICK_EXIT, 1L);
    if (!object.user.empty() || !object.password.empty()) {
        const bool anonymous = kind != Kind::Http && object.user.empty();
        Set(CURLOPT_USERNAME, anonymous ? "anonymous" : object.user.c_str());
        Set(CURLOPT_PASSWORD, object.password.c_str());
    }

    Set(CURLOPT_HEADERFUNCTION, &OnReplyLine);
    Set(CURLOPT_WRITEFUNCTION, &OnReceive);
    Set(CURLOPT_READFUNCTION, &OnSend);
    Set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Set(CURLOPT_NOPROGRESS, 0L);
    for (const CURLoption context :
         {CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_READDATA, CURLOPT_XFERINFODATA})
        Set(context, this);
    return ERROR_SUCCESS;
}

SystemError CUrlSession::CTransfer::PrepareFtp(Kind kind, const RemoteObject& file,
                                               const std::string& url, bool passive) {
    if (const SystemError error = Prepare(kind, file, url))
        return error;
    if (std::ranges::any_of(file.path, IsControl))
        return ERROR_INTERNET_INVALID_URL;

    Set(CURLOPT_FTP_FILEMETHOD, long{CURLFTPMETHOD_NOCWD});
    if (!passive)
        Set(CURLOPT_FTPPORT, "-");
    // Bounds the farewell of a kept connection, for which the library waits by itself.
    Set(CURLOPT_SERVER_RESPONSE_TIMEOUT,
        static_cast<long>(std::chrono::ceil<std::chrono::seconds>(m_timeout).count()));
    return ERROR_SUCCESS;
}

void CUrlSession::CTransfer::AddLine(CURLoption list, const std::string& line) {
    curl_slist* const lines = Curl()->slist_append(m_lines.get(), line.c_str());
    if (!m_lines)
        m_lines.reset(lines);
    Set(list, m_lines.get());
}

void CUrlSession::CTransfer::Start() {
    m_outcome.reset();
    if (Curl()->multi_add_handle(m_pool.get(), m_request.get()) != CURLM_OK)
        m_outcome = ERROR_INTERNET_INTERNAL_ERROR;
}

void CUrlSession::CTransfer::Abandon() {
    End(ERROR_INVALID_HANDLE);
    m_request.reset();
    m_lines.reset();
    m_bytesMoved = 0;
    m_received.clear();
    m_sink = nullptr;
    m_receivedAny = m_sentAll = false;
}

void CUrlSession::CTransfer::End(SystemError outcome) {
    if (!m_outcome)
        Curl()->multi_remove_handle(m_pool.get(), m_request.get());
    m_outcome = outcome;
    m_paused = false;
}

SystemError CUrlSession::CTransfer::RunUntil(const std::function<bool()>& reached) {
    // The time that the caller spent between two calls is not the server's silence.
    NoteActivity();
    m_stop = CTerminationHandler::StopOfThisThread();
    curl_waitfd stop = {.fd = m_stop ? m_stop->Descriptor() : -1, .events = CURL_WAIT_POLLIN};
    while (!reached()) {
        if (m_outcome)
            return *m_outcome;
        if (IsStopped()) {
            End(ERROR_OPERATION_ABORTED);
            continue;
        }
        Step();
        if (m_outcome || reached())
            continue;
        if (m_idleDeadline.HasPassed()) {
            End(ERROR_INTERNET_TIMEOUT);
            continue;
        }
        const Milliseconds wait =
            std::min(Clock().BlockingTime(m_idleDeadline.Remaining()), kLongestPoll);
        Curl()->multi_poll(m_pool.get(), m_stop ? &stop : nullptr, m_stop ? 1 : 0,
                           static_cast<int>(wait.count()), nullptr);
    }
    return ERROR_SUCCESS;
}

void CUrlSession::CTransfer::Step() {
    int count = 0;
    if (Curl()->multi_perform(m_pool.get(), &count) != CURLM_OK)
        return End(ERROR_INTERNET_INTERNAL_ERROR);
    const CURLMsg* const message = Curl()->multi_info_read(m_pool.get(), &count);
    if (message && message->msg == CURLMSG_DONE)
        End(Explain(message->data.result));
}

SystemError CUrlSession::CTransfer::Explain(CURLcode code) const {
    const SystemError error = ErrorFromCode(code);
    if (m_kind == Kind::Http || error == ERROR_SUCCESS || error == ERROR_INTERNET_TIMEOUT ||
        error == ERROR_INTERNET_INCORRECT_PASSWORD)
        return error;
    if (m_kind == Kind::Download && (m_receivedAny || code == CURLE_PARTIAL_FILE))
        return ERROR_HANDLE_EOF;
    return m_lastReply >= kFirstRefusalReply ? ERROR_INTERNET_EXTENDED_ERROR : error;
}

int CUrlSession::CTransfer::Status() const {
    long status = 0;
    Curl()->easy_getinfo(m_request.get(), CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
}

std::optional<int64_t> CUrlSession::CTransfer::AnnouncedSize() const {
    curl_off_t size = -1;
    Curl()->easy_getinfo(m_request.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return size >= 0 ? std::optional<int64_t>(size) : std::nullopt;
}

void CUrlSession::CTransfer::Resume() {
    NoteActivity();
    if (std::exchange(m_paused, false))
        Curl()->easy_pause(m_request.get(), CURLPAUSE_CONT);
}

SystemError CUrlSession::CTransfer::Upload(std::string_view bytes) {
    m_toSend = bytes;
    Resume();
    const SystemError error = RunUntil([this] { return m_toSend.empty(); });
    const bool tookAll = std::exchange(m_toSend, {}).empty();
    return error || tookAll ? error : ERROR_HANDLE_EOF;
}

SystemError CUrlSession::CTransfer::FinishUpload() {
    m_sentAll = true;
    Resume();
    return RunToEnd();
}

size_t CUrlSession::CTransfer::OnReplyLine(char* line, size_t, size_t size, void* self) {
    auto& transfer = *static_cast<CTransfer*>(self);
    transfer.NoteActivity();
    constexpr size_t kCodeLength = 3;
    int code = 0;
    if (transfer.m_kind != Kind::Http && size > kCodeLength && line[kCodeLength] == ' ' &&
        std::from_chars(line, line + kCodeLength, code).ptr == line + kCodeLength)
        transfer.m_lastReply = code;
    return size;
}

size_t CUrlSession::CTransfer::OnReceive(char* bytes, size_t, size_t size, void* self) {
    auto& transfer = *static_cast<CTransfer*>(self);
    if (transfer.m_sink) {
        transfer.NoteActivity();
        return transfer.m_sink(transfer.Status(), {bytes, size}) ? size : 0;
    }
    if (transfer.m_received.size() + size > kLargestBody)
        return 0;
    transfer.NoteActivity();
    transfer.m_received.append(bytes, size);
    transfer.m_receivedAny = true;
    return size;
}

size_t CUrlSession::CTransfer::OnSend(char* buffer, size_t, size_t size, void* self) {
    auto& transfer = *static_cast<CTransfer*>(self);
    transfer.NoteActivity();
    if (transfer.m_toSend.empty() && !transfer.m_sentAll) {
        transfer.m_paused = true;
        return CURL_READFUNC_PAUSE;
    }
    const size_t count = transfer.m_toSend.copy(buffer, size);
    transfer.m_toSend.remove_prefix(count);
    return count;
}

/// Also called while the library blocks for an FTP server's last reply, which only this can end.
int CUrlSession::CTransfer::OnProgress(void* self, curl_off_t, curl_off_t received, curl_off_t,
                                       curl_off_t sent) {
    auto& transfer = *static_cast<CTransfer*>(self);
    if (std::exchange(transfer.m_bytesMoved, received + sent) != received + sent)
        transfer.NoteActivity();
    return transfer.m_idleDeadline.HasPassed() || transfer.IsStopped() ? 1 : 0;
}

CUrlSession::CUrlSession() : m_transfer(std::make_unique<CTransfer>()) {}

CUrlSession::~CUrlSession() = default;

void CUrlSession::SetTimeout(Milliseconds timeout) {
    m_transfer->SetTimeout(timeout);
}

SystemError CUrlSession::Send(const HttpRequest& request, HttpResponse& response) {
    CTransfer& transfer = *m_transfer;
    const std::string url = ServerUrl(request.secure ? "https" : "http", request.object) +
                            EscapePath(WithoutLeadingSlash(request.object.path), "");
    if (const SystemError error = transfer.Prepare(CTransfer::Kind::Http, request.object, url))
        return error;

    transfer.Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    transfer.Set(CURLOPT_FOLLOWLOCATION, 1L);
    transfer.Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    transfer.Set(CURLOPT_REDIR_PROTOCOLS_STR, request.secure ? "https" : "http,https");
    transfer.Set(CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    for (const std::string& header : request.headers)
        transfer.AddLine(CURLOPT_HTTPHEADER, header);
    // A name without a value keeps the library from adding that header by itself.
    transfer.AddLine(CURLOPT_HTTPHEADER, "Expect:");
    transfer.AddLine(CURLOPT_HTTPHEADER, "Content-Type:");
    if (request.post) {
        transfer.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        transfer.Set(CURLOPT_POSTFIELDS, request.body.data());
    }
    transfer.SetSink(request.sink);

    transfer.Start();
    const SystemError error = transfer.RunToEnd();
    if (!error)
        response = {transfer.Status(), std::move(transfer.Received())};
    transfer.Abandon();
    return error;
}

SystemError CUrlSession::OpenDownload(const RemoteObject& file, bool passive) {
    CTransfer& transfer = *m_transfer;
    if (const SystemError error =
            transfer.PrepareFtp(CTransfer::Kind::Download, file, FtpFileUrl(file), passive))
        return error;
    transfer.Start();
    return transfer.RunUntil([&] { return !transfer.Received().empty(); });
}

SystemError CUrlSession::OpenUpload(const RemoteObject& file, bool passive) {
    CTransfer& transfer = *m_transfer;
    if (const SystemError error =
            transfer.PrepareFtp(CTransfer::Kind::Upload, file, FtpFileUrl(file), passive))
        return error;
    transfer.Set(CURLOPT_UPLOAD, 1L);
    transfer.Start();
    return transfer.RunUntil([&] { return transfer.WantsBytes(); });
}

std::optional<int64_t> CUrlSession::DownloadSize() const {
    return m_transfer->Is(CTransfer::Kind::Download) ? m_transfer->AnnouncedSize() : std::nullopt;
}

SystemError CUrlSession::Read(std::span<char> buffer, size_t& count) {
    count = 0;
    if (!m_transfer->Is(CTransfer::Kind::Download))
        return ERROR_INVALID_HANDLE;
    std::string& received = m_transfer->Received();
    const SystemError error = m_transfer->RunUntil([&] { return !received.empty(); });
    count = received.copy(buffer.data(), buffer.size());
    received.erase(0, count);
    return error;
}

SystemError CUrlSession::Write(std::string_view bytes) {
    return m_transfer->Is(CTransfer::Kind::Upload) ? m_transfer->Upload(bytes)
                                                   : ERROR_INVALID_HANDLE;
}

SystemError CUrlSession::FinishUpload() {
    if (!m_transfer->Is(CTransfer::Kind::Upload))
        return ERROR_INVALID_HANDLE;
    const SystemError error = m_transfer->FinishUpload();
    m_transfer->Abandon();
    return error;
}

void CUrlSession::Abandon() {
    m_transfer->Abandon();
}

SystemError CUrlSession::Delete(const RemoteObject& file, bool passive) {
    CTransfer& transfer = *m_transfer;
    if (const SystemError error =
            transfer.PrepareFtp(CTransfer::Kind::Delete, file, ServerUrl("ftp", file), passive))
        return error;
    transfer.Set(CURLOPT_NOBODY, 1L);
    // The asterisk lets the command be refused.
    transfer.AddLine(CURLOPT_QUOTE, "*DELE /" + std::string(WithoutLeadingSlash(file.path)));
    transfer.Start();
    const SystemError error = transfer.RunToEnd();
    transfer.Abandon();
    return error;
}

int CUrlSession::LastFtpReply() const {
    return m_transfer->LastReply();
}

} // namespace ks::platform
