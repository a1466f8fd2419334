#include "comm/net/inet_client.h"

#include "base/format.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/servers.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

#include <future>

namespace ks::test {
namespace {

using namespace testing;
using namespace std::string_view_literals;

constexpr char kFormType[] = "Content-Type: application/x-www-form-urlencoded";

class Inet : public Test {
protected:
    /// Runs the call on another thread, so that this one can play the server.
    template <typename Call>
    std::future<Result> InBackground(Call call) {
        return std::async(std::launch::async, call);
    }

    Result AfterTimePasses(std::future<Result>& call) {
        EXPECT_TRUE(WaitUntil([&] {
            clock.Advance(1min);
            return call.wait_for(0s) == std::future_status::ready;
        }));
        return call.get();
    }

    TestClock clock;
    CInetClient client;
};

TEST_F(Inet, GetSendsTheQueryInTheTargetAndPostAsTheBody) {
    HttpServer server;
    server.Queue("text\0more"sv);
    server.Queue("", 500);

    ASSERT_EQ(client.SendRequest(HttpMethod::Get, server.Url(u"/a b/Я?m=a@b&t=1:2")), RESULT_OK);
    EXPECT_EQ(client.GetStatusCode(), 200);
    EXPECT_EQ(client.ReadResponseText(), "text");
    EXPECT_EQ(client.ReadResponseData(), "text\0more"sv);

    client.SetHeaders(u"X-One: 1\r\nX-Two: 2\r\n");
    ASSERT_EQ(client.SendRequest(HttpMethod::Post, server.Url(u"/p?name=Я я")), RESULT_OK);
    EXPECT_EQ(client.GetStatusCode(), 500);
    EXPECT_EQ(client.ReadResponseData(), "");

    EXPECT_THAT(
        server.Requests(),
        ElementsAre(FieldsAre("GET", "/a%20b/%DF?m=a@b&t=1:2", _, Contains(kFormType), ""),
                    FieldsAre("POST", "/p", _,
                              UnorderedElementsAre(StartsWith("Host"), "Accept: */*", "X-One: 1",
                                                   "X-Two: 2", "Content-Length: 8"),
                              "name=\xDF \xFF")));
}

TEST_F(Inet, PreparedRequestsCarryAnyBytesOverOneConnection) {
    HttpServer server;
    const std::string large = SampleBytes(2'000'000);
    server.Queue(large);
    server.Queue("second");

    client.PrepareRequest(HttpMethod::Post, server.Url(u"/sync?dropped"));
    ASSERT_EQ(client.SendPreparedRequest(large), RESULT_OK);
    EXPECT_TRUE(client.ReadResponseData() == large);
    ASSERT_EQ(client.SendPreparedRequest(""), RESULT_OK);
    EXPECT_EQ(client.ReadResponseData(), "second");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].body == large);
    EXPECT_THAT(requests[0].headers, AllOf(Contains(kFormType), Each(Not(StartsWith("Expect")))));
    EXPECT_THAT(requests[1], FieldsAre("POST", "/sync", requests[0].clientPort, _, ""));
}

TEST_F(Inet, RedirectsAreFollowedButNeverToLocalFiles) {
    HttpServer server;
    server.Queue("moved", 302, "/new");
    server.Queue("arrived");
    server.Queue("", 302, "file:///etc/passwd");

    ASSERT_EQ(client.SendRequest(HttpMethod::Get, server.Url()), RESULT_OK);
    EXPECT_EQ(client.ReadResponseData(), "arrived");
    EXPECT_EQ(client.SendRequest(HttpMethod::Get, server.Url()),
              ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    EXPECT_EQ(client.ReadResponseData(), "");
}

TEST_F(Inet, AbsentAndUntrustedServersGiveTheirNumbers) {
    const QString closed = Format(u"://127.0.0.1:%d/x", ClosedPort());
    EXPECT_EQ(client.SendRequest(HttpMethod::Get, u"http"_s + closed), 12029);
    EXPECT_EQ(client.FtpDelete(u"ftp"_s + closed, true), 12029);
    EXPECT_EQ(client.GetFtpReplyCode(), -1);

    HttpServer server(HttpServer::Security::SelfSigned);
    EXPECT_EQ(client.SendRequest(HttpMethod::Get, server.Url().toUpper()), 12045);
    EXPECT_THAT(server.Requests(), IsEmpty());
}

TEST_F(Inet, SilentServersTimeOutAndRudeOnesFail) {
    Listener listener;
    const QString address = Format(u"://127.0.0.1:%d/x", listener.Port());
    const auto get = [&] { return client.SendRequest(HttpMethod::Get, u"http"_s + address); };

    auto call = InBackground(get);
    Peer peer = listener.Accept();
    EXPECT_EQ(AfterTimePasses(call), 12002);

    call = InBackground([&] { return client.FtpOpenDownload(u"ftp"_s + address, true); });
    peer = listener.Accept();
    peer.Send("220 hello\r\n");
    EXPECT_EQ(AfterTimePasses(call), 12002);

    call = InBackground(get);
    peer = listener.Accept();
    EXPECT_EQ(peer.Receive(6), "GET /x");
    peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
    peer.Close();
    EXPECT_THAT(call.get(),
                AnyOf(ERROR_INTERNET_CONNECTION_ABORTED, ERROR_INTERNET_CONNECTION_RESET));
}

/// The parameter is the passive mode.
class Ftp : public Inet, public WithParamInterface<bool> {
protected:
    Result Upload(QStringView name, std::string_view bytes) {
        Result result = client.FtpOpenUpload(server.Url(name), GetParam());
        for (size_t start = 0; result == RESULT_OK && start < bytes.size(); start += 12000) {
            result = client.FtpWrite(bytes.substr(start, 12000));
            clock.Advance(1min); // The caller's own slowness is no time-out.
        }
        return result != RESULT_OK ? result : client.FtpCloseUpload();
    }

    Result Download(QStringView name) {
        downloaded.clear();
        Result result = client.FtpOpenDownload(server.Url(name), GetParam());
        std::array<char, 5000> block;
        for (size_t count = 1; result == RESULT_OK && count > 0;) {
            result = client.FtpRead(block, count);
            downloaded.append(block.data(), count);
            clock.Advance(1min);
        }
        return result;
    }

    FtpServer server;
    std::string downloaded;
};

INSTANTIATE_TEST_SUITE_P(ActiveAndPassive, Ftp, Bool());

TEST_P(Ftp, FilesRoundTripAndAreDeletedOverOneLogin) {
    for (const size_t size : {100'000, 0}) {
        const std::string bytes = SampleBytes(size);
        ASSERT_EQ(Upload(u"50% #1?.txt", bytes), RESULT_OK);
        EXPECT_EQ(client.GetFtpReplyCode(), 226);
        EXPECT_TRUE(ReadHostFile(server.File("50% #1?.txt")) == bytes);

        ASSERT_EQ(Download(u"50% #1?.txt"), RESULT_OK);
        EXPECT_EQ(client.GetFtpFileSize(), size);
        EXPECT_TRUE(downloaded == bytes);
        client.FtpCloseDownload();

        EXPECT_EQ(client.FtpDelete(server.Url(u"50% #1?.txt"), GetParam()), RESULT_OK);
        EXPECT_FALSE(exists(server.File("50% #1?.txt")));
    }
    EXPECT_THAT(server.Commands(), Contains(StartsWith("USER")).Times(1));
    EXPECT_THAT(server.Commands(), Contains(StartsWith(GetParam() ? "EPSV" : "EPRT")));
}

TEST_P(Ftp, RefusalsKeepTheServersReply) {
    WriteHostFile(server.File("flag"), "");

    EXPECT_EQ(client.FtpOpenDownload(server.Url(u"missing"), GetParam()), 12003);
    EXPECT_EQ(client.GetFtpReplyCode(), 550);
    EXPECT_EQ(client.FtpOpenUpload(server.Url(u"new", u"reader"), GetParam()), 12003);
    EXPECT_EQ(client.GetFtpReplyCode(), 550);
    EXPECT_EQ(Upload(u"data.full", "bytes"), 12003);
    EXPECT_EQ(client.GetFtpReplyCode(), 552);
    EXPECT_EQ(client.FtpDelete(server.Url(u"flag", u"stranger"), GetParam()), 12014);

    EXPECT_EQ(client.FtpDelete(server.Url(u"flag", u"reader"), GetParam()), RESULT_OK);
    EXPECT_EQ(client.FtpDelete(server.Url(u"x\r\nDELE /flag"), GetParam()), 12005);
    EXPECT_TRUE(exists(server.File("flag")));
}

TEST_P(Ftp, AnUploadThatIsNeverConfirmedTimesOut) {
    client.SetTimeouts(1h);
    ASSERT_EQ(client.FtpOpenUpload(server.Url(u"data.mute"), GetParam()), RESULT_OK);
    ASSERT_EQ(client.FtpWrite("bytes"), RESULT_OK);
    auto closing = InBackground([&] { return client.FtpCloseUpload(); });
    EXPECT_EQ(AfterTimePasses(closing), 12002);
}

TEST_P(Ftp, DownloadsTellACutFileFromACompleteOne) {
    const std::string bytes = SampleBytes(300'000);
    for (const char* name : {"a.cut", "a.nosize"})
        WriteHostFile(server.File(name), bytes);

    EXPECT_EQ(Download(u"a.cut"), RESULT_FILE_UNAVAILABLE);
    EXPECT_TRUE(downloaded == bytes);

    // A file that is left half read does not disturb the next one.
    ASSERT_EQ(client.FtpOpenDownload(server.Url(u"a.cut"), GetParam()), RESULT_OK);
    EXPECT_EQ(Download(u"a.nosize"), RESULT_OK);
    EXPECT_EQ(client.GetFtpFileSize(), std::nullopt);
    EXPECT_TRUE(downloaded == bytes);
}

} // namespace
} // namespace ks::test
