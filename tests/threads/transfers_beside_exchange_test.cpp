// A dictionary transfer that waits on its server, beside the PC's exchange. The PC must be answered
// while the server keeps the transfer waiting, not once the transfer is over.

#include "base/format.h"
#include "data/transfer/ftp_jobs.h"
#include "data/transfer/http_jobs.h"
#include "data/transfer/transfer_progress.h"
#include "tests/comm/exchange/exchange_fixture.h"
#include "tests/support/servers.h"

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace ks::test {
namespace {

/// The script of the servers, in this folder.
constexpr std::string_view kScript = "tests/threads/held_servers.py";
/// The PC's reply code for a dictionary that someone else has taken.
constexpr int kDictionaryLocked = 5;

/// Stops half-way through a transfer until it is released, and at most for 10 s.
class HeldServer : public PythonServer {
public:
    explicit HeldServer(std::string_view kind) : PythonServer(kind, kScript) {}

    [[nodiscard]] bool AwaitHold() const {
        return WaitUntil([this] { return std::filesystem::exists(Folder("held")); });
    }
    /// It has gone on, released or tired of waiting.
    [[nodiscard]] bool HasResumed() const { return std::filesystem::exists(Folder("resumed")); }
    void Release() const { WriteHostFile(Folder("release"), ""); }
};

class TransfersBesideExchange : public Exchange {
protected:
    static constexpr int kRecords = 300;

    TransfersBesideExchange() { Connect(); }
    ~TransfersBesideExchange() override { session.Stop(); }

    /// Notes of 20000 bytes each: every one is a block of its own, and they outgrow any buffer
    /// that the network keeps between the terminal and a server that has stopped reading.
    void AddNotes() {
        const std::string note(20000, 'n');
        database.BeginTransaction();
        for (int number = 0; number < kRecords; ++number) {
            ASSERT_EQ(database.SetFieldText(kNotesId, 0, note), RESULT_OK);
            ASSERT_EQ(database.WriteRecord(kNotesId, WriteKind::Add), RESULT_OK);
        }
        ASSERT_EQ(database.CommitTransaction(), RESULT_OK);
    }

    /// Runs the transfer on a thread of its own, as the configuration would on its own, and asks
    /// for the count of notes while the server holds the transfer. The count is taken with the
    /// database's inner lock, which waits for a call that runs, so it comes only once the database
    /// is free. `expectedCount` notes are in at the hold. Gives the transfer's result.
    Result AskWhileHeld(const HeldServer& server, const std::function<Result()>& transfer,
                        int expectedCount) {
        Result result = RESULT_FATAL_ERROR;
        std::jthread runner([&] { result = transfer(); });
        EXPECT_TRUE(server.AwaitHold());
        // What arrived before the hold may still be on its way into the dictionary.
        EXPECT_TRUE(WaitUntil([&] { return database.GetRecordCountAt(kNotes) == expectedCount; }));
        const std::string answer = pc.Ask(Wire(9).U8(kNotes));
        EXPECT_FALSE(server.HasResumed()) << "the PC was answered only after the server went on";
        if (answer.size() == 1)
            EXPECT_EQ(answer, Code(kDictionaryLocked));
        else
            EXPECT_EQ(answer.substr(0, 5), Wire(0).U32(expectedCount).Bytes());
        server.Release();
        runner.join();
        return result;
    }

    CTransferProgress progress;
};

TEST_F(TransfersBesideExchange, PcIsAnsweredWhileAnHttpServerHoldsABlock) {
    AddNotes();
    HeldServer server("http");
    const HttpTransfer transfer{kNotesId, Format(u"http://127.0.0.1:%d/", server.Port()), {}, 60s};
    EXPECT_EQ(
        AskWhileHeld(
            server, [&] { return CHttpExportJob(database, transfer).Run(progress); }, kRecords),
        RESULT_OK);
    EXPECT_EQ(ReadHostFile(server.Folder("requests")), std::to_string(1 + kRecords));
}

TEST_F(TransfersBesideExchange, PcIsAnsweredWhileAnFtpServerStopsReading) {
    AddNotes();
    HeldServer server("ftp");
    const DelimitedFile file{
        kNotesId, Format(u"ftp://u:p@127.0.0.1:%d/notes.txt", server.Port()), {}, ";"};
    EXPECT_EQ(
        AskWhileHeld(
            server, [&] { return CFtpExportJob(database, file, {60s}).Run(progress); }, kRecords),
        RESULT_OK);
    EXPECT_EQ(std::filesystem::file_size(server.Folder("files/notes.txt")), kRecords * (20000 + 3));
}

TEST_F(TransfersBesideExchange, PcIsAnsweredWhileAnImportWaitsForItsNextPiece) {
    HeldServer http("http");
    WriteHostFile(http.Folder("reply-0"), "KSResult=OK&KSRecCount=4");
    WriteHostFile(http.Folder("reply-1"), "KSResult=OK&KSRecCount=2&KSData=a;\nb;\n");
    WriteHostFile(http.Folder("reply-2"), "KSResult=OK&KSRecCount=2&KSData=c;\nd;\n");
    WriteHostFile(http.Folder("hold-at"), "2");
    const HttpTransfer transfer{kNotesId, Format(u"http://127.0.0.1:%d/", http.Port()), {}, 60s};
    // The rows of the first block are in, though not yet committed.
    EXPECT_EQ(AskWhileHeld(
                  http, [&] { return CHttpImportJob(database, transfer).Run(progress); }, 2),
              RESULT_OK);
    EXPECT_EQ(database.GetRecordCount(kNotesId), 4);

    HeldServer ftp("ftp");
    // The first row is in when the server stops.
    WriteHostFile(ftp.Folder("files/notes.txt"), "w;\n" + std::string(200, 'x') + ";\ny;\n");
    const DelimitedFile file{
        kNotesId, Format(u"ftp://u:p@127.0.0.1:%d/notes.txt", ftp.Port()), {}, ";"};
    EXPECT_EQ(AskWhileHeld(
                  ftp, [&] { return CFtpImportJob(database, file, {60s}).Run(progress); }, 5),
              RESULT_OK);
    EXPECT_EQ(database.GetRecordCount(kNotesId), 7);
}

} // namespace
} // namespace ks::test
