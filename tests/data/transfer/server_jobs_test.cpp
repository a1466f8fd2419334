#include "base/line_reader.h"
#include "comm/net/form_encoding.h"
#include "data/transfer/dict_exporter.h"
#include "data/transfer/dict_importer.h"
#include "data/transfer/ftp_jobs.h"
#include "data/transfer/http_jobs.h"
#include "tests/data/transfer/transfer_fixture.h"
#include "tests/support/heap_peak.h"
#include "tests/support/servers.h"

#include <filesystem>

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

using Importer = Transfer;

const std::string kOk = "KSResult=OK";

TEST_F(Importer, RowsComeOutTheSameWhereverThePiecesEnd) {
    const std::string stream =
        "a<<>skip<>1<>\r\nno field\r\nb" + std::string(13000, 'x') + "<><>2<>extra<>\n3.2%<><>3";
    for (const size_t pieceSize : {size_t{1}, size_t{7}, stream.size()}) {
        ASSERT_EQ(db->Clear(kGoods), RESULT_OK);
        CDictImporter importer(*db, kGoods, "<>", {0, -1, 1}, CDictImporter::Decoding::Percent);
        for (size_t start = 0; start < stream.size(); start += pieceSize)
            ASSERT_EQ(importer.Feed(std::string_view(stream).substr(start, pieceSize)), RESULT_OK);
        EXPECT_EQ(importer.GetRowCount(), 2);
        EXPECT_EQ(importer.Finish(importer.FeedEnd()), RESULT_OK);
        EXPECT_THAT(Rows(),
                    ElementsAre(u"a<;1;0.00", u"bxxxxxxxxxxxxxxxxxxx;2;0.00", u"3.2%;0;0.00"));
    }
}

TEST_F(Importer, ARowOverTheLineBoundIsDroppedAndCountedWhereverThePiecesEnd) {
    constexpr size_t kBound = CLineReader::kMaxLineLength;
    const auto padded = [](std::string row, size_t length) {
        return row + std::string(length - row.size(), 'x');
    };
    // The bound leaves the line break out, the CR of a CR LF too.
    const std::string stream = "a;1;\n" + padded("b;2;", kBound + 1) + "\n" +
                               padded("c;3;", kBound) + "\n" + padded("r;3;", kBound) + "\r\n" +
                               padded("s;3;", kBound + 1) + "\r\nd;4;\n" +
                               padded("e;5;", kBound + 1);
    for (const size_t pieceSize : {size_t{12288}, stream.size()}) {
        ASSERT_EQ(db->Clear(kGoods), RESULT_OK);
        CDictImporter importer(*db, kGoods, ";", {0, 1}, CDictImporter::Decoding::None);
        for (size_t start = 0; start < stream.size(); start += pieceSize)
            ASSERT_EQ(importer.Feed(std::string_view(stream).substr(start, pieceSize)), RESULT_OK);
        EXPECT_EQ(importer.Finish(importer.FeedEnd()), RESULT_OK);
        EXPECT_EQ(importer.GetRowCount(), 7);
        EXPECT_THAT(Rows(), ElementsAre(u"a;1;0.00", u"c;3;0.00", u"r;3;0.00", u"d;4;0.00"));
    }
    // A block of the HTTP road, whose unfinished last row is dropped as always.
    CDictImporter importer(*db, kGoods, ";", {0, 1}, CDictImporter::Decoding::Percent);
    EXPECT_EQ(importer.FeedText(padded("f;6;", kBound + 1) + "\ng;7;\n" + padded("h;8;", kBound)),
              RESULT_OK);
    EXPECT_EQ(importer.FeedText("i;9;\n"), RESULT_OK);
    EXPECT_EQ(importer.Finish(RESULT_OK), RESULT_OK);
    EXPECT_EQ(importer.GetRowCount(), 3);
    EXPECT_THAT(Rows(), ElementsAre(u"a;1;0.00", u"c;3;0.00", u"r;3;0.00", u"d;4;0.00", u"g;7;0.00",
                                    u"i;9;0.00"));
}

TEST_F(Importer, AStreamWithoutLineBreaksTakesNoMoreThanTheBound) {
    if (!HeapPeak::IsAvailable())
        GTEST_SKIP() << "the heap is only counted under the sanitizers";
    const std::string piece(12288, '\0');
    const HeapPeak heap;
    CDictImporter importer(*db, kGoods, ";", {0, 1}, CDictImporter::Decoding::None);
    ASSERT_EQ(importer.Feed("a;1;\n"), RESULT_OK);
    // 300 MB as an FTP download brings them, piece by piece.
    for (int64_t fed = 0; fed < 300'000'000; fed += std::ssize(piece))
        ASSERT_EQ(importer.Feed(piece), RESULT_OK);
    ASSERT_EQ(importer.Feed("\nb;2;"), RESULT_OK);
    EXPECT_EQ(importer.Finish(importer.FeedEnd()), RESULT_OK);
    EXPECT_LT(heap.BytesAboveStart(), 32 << 20);
    EXPECT_THAT(Rows(), ElementsAre(u"a;1;0.00", u"b;2;0.00"));
}

TEST_F(Importer, EveryThousandRowsAreStoredAndAFailedCommitIsTheResult) {
    CDictImporter importer(*db, kGoods, ";", {0, 1, 2}, CDictImporter::Decoding::None);
    ASSERT_EQ(importer.Feed(Lines(0, 2500)), RESULT_OK);
    // Were the PC let in now, the commit would be refused.
    std::thread([this] { EXPECT_EQ(db->LockExclusive(), RESULT_DATABASE_LOCKED); }).join();
    FailCommits();
    EXPECT_EQ(importer.Finish(RESULT_OK), RESULT_FATAL_DATABASE_ERROR);
    SetStorageFault({});
    EXPECT_EQ(Rows().size(), 2000);
    ExpectDatabaseReleased();
}

TEST_F(Importer, AReplyDecodesTheSameWhereverItsPiecesEndAndInEitherOrder) {
    const std::string rows = "KSD%61ta=a%253Bb;%31;%0D%0A%41%;2;%0Ac;";
    const std::string count = "KSRec%43ount=2";
    for (const std::string& reply :
         {kOk + '&' + count + '&' + rows, rows + '&' + kOk + '&' + count}) {
        for (size_t split = 0; split <= reply.size(); ++split) {
            SCOPED_TRACE(reply.substr(0, split) + " | " + reply.substr(split));
            ASSERT_EQ(db->Clear(kGoods), RESULT_OK);
            CDictImporter importer(*db, kGoods, ";", {0, 1}, CDictImporter::Decoding::Percent);
            CImportReply read(&importer);
            // In two pieces, or byte by byte.
            const std::string_view whole(reply);
            std::vector<std::string_view> pieces = {whole.substr(0, split), whole.substr(split)};
            if (split == reply.size()) {
                pieces.clear();
                for (size_t start = 0; start < reply.size(); ++start)
                    pieces.push_back(whole.substr(start, 1));
            }
            for (const std::string_view piece : pieces)
                ASSERT_TRUE(read.Take(HTTP_STATUS_OK, piece));
            ASSERT_EQ(read.End(), RESULT_OK);
            EXPECT_EQ(read.Answer(), "OK");
            EXPECT_EQ(read.Count(), "2");
            ASSERT_EQ(read.FeedHeldData(), RESULT_OK);
            EXPECT_EQ(importer.Finish(RESULT_OK), RESULT_OK);
            EXPECT_THAT(Rows(), ElementsAre(u"a;b;1;0.00", u"A%;2;0.00"));
        }
    }
}

using Exporter = Transfer;

TEST_F(Exporter, TheLastBlockIsFlaggedThoughTheRecordAfterAFullBlockGoesMeanwhile) {
    // Rows of 8 bytes: a full block of 1500, then the one record that proves it is not the last.
    AddMany(1501);
    CDictExporter exporter(*db, kGoods, {2, kEmptyColumn}, progress);
    ASSERT_EQ(exporter.Prepare(), RESULT_OK);
    std::vector<std::tuple<int, int, bool>> blocks;
    const Result result = exporter.WriteRows(CRecordTextEncoder({}), [&](const RowBlock& block) {
        blocks.emplace_back(block.firstRecord, block.recordCount, block.isLast);
        // The PC may delete while a block is on its way.
        if (blocks.size() == 1) {
            EXPECT_EQ(Find(0, "1500"), RESULT_OK);
            EXPECT_EQ(db->DeleteRecord(kGoods), RESULT_OK);
        }
        return RESULT_OK;
    });
    EXPECT_EQ(result, RESULT_OK);
    EXPECT_THAT(blocks, ElementsAre(std::tuple(0, 1500, false), std::tuple(1500, 1, true)));
}

class FtpJobs : public Transfer {
protected:
    template <typename Job>
    Result Run(QStringView name = u"goods.txt") {
        file.path = server.Url(name);
        return Job(*db, file, {60s, passive}).Run(progress);
    }

    [[nodiscard]] bool HasFlag() const { return std::filesystem::exists(server.File("ready")); }

    FtpServer server;
    DelimitedFile file{kGoods, {}, server.Url(u"ready"), ";"};
    bool passive = true;
};

TEST_F(FtpJobs, ExportThenImportRestoresTheRecordsInBothModes) {
    file.columnMap = u"2;;1"_s;
    file.separator = "|";
    for (const bool mode : {true, false}) {
        passive = mode;
        Add({u"Чай;3;0", u"a%3B;4;0"});
        ASSERT_EQ(Run<CFtpExportJob>(), RESULT_OK);
        EXPECT_EQ(ReadHostFile(server.File("goods.txt")), WideToAnsi(u"3||Чай|\r\n4||a%3B|\r\n"));
        EXPECT_TRUE(HasFlag());
        EXPECT_EQ(ReadHostFile(server.File("ready")), "");

        ASSERT_EQ(db->Clear(kGoods), RESULT_OK);
        EXPECT_EQ(Run<CFtpImportJob>(), RESULT_OK);
        EXPECT_THAT(Rows(), ElementsAre(u"Чай;3;0.00", u"a%3B;4;0.00"));
        EXPECT_FALSE(HasFlag());

        ASSERT_EQ(db->Clear(kGoods), RESULT_OK);
        EXPECT_EQ(Run<CFtpImportJob>(), RESULT_FLAG_FILE_NOT_FOUND);
        EXPECT_THAT(Rows(), IsEmpty());
    }
}

TEST_F(FtpJobs, AnExportTouchesNothingUntilItCanReadAndFlagsOnlyAConfirmedFile) {
    AddMany(2000);
    WriteHostFile(server.File("ready"), "");
    LockFromAnotherThread();
    EXPECT_EQ(Run<CFtpExportJob>(), RESULT_DATABASE_LOCKED);
    db->ForceUnlockExclusive();
    file.columnMap = u"4"_s;
    EXPECT_EQ(Run<CFtpExportJob>(), RESULT_NO_SUCH_FIELD);
    EXPECT_THAT(server.Commands(), IsEmpty());

    file.columnMap.clear();
    EXPECT_EQ(Run<CFtpExportJob>(u"goods.full"), ERROR_INTERNET_EXTENDED_ERROR);
    EXPECT_FALSE(HasFlag());
    EXPECT_EQ(Run<CFtpExportJob>(), RESULT_OK);
    EXPECT_EQ(ReadHostFile(server.File("goods.txt")), Lines(0, 2000));
    EXPECT_EQ(progress.texts.last(), u"Выгрузка справочника ID = 3");
}

TEST_F(FtpJobs, OnlyACompleteDownloadSucceedsAndTakesItsUnfinishedLastRow) {
    file.flagPath.clear();
    for (const char* name : {"goods.cut", "goods.nosize"})
        WriteHostFile(server.File(name), Lines(0, 1500) + "last;1;");
    EXPECT_EQ(Run<CFtpImportJob>(u"goods.cut"), RESULT_FILE_UNAVAILABLE);
    EXPECT_EQ(Rows().size(), 1500);
    ExpectDatabaseReleased();
    EXPECT_EQ(Run<CFtpImportJob>(u"goods.nosize"), RESULT_OK);
    EXPECT_EQ(Rows().size(), 1501);
    EXPECT_EQ(Run<CFtpImportJob>(u"missing"), ERROR_INTERNET_EXTENDED_ERROR);
    file.dictionaryId = 99;
    EXPECT_EQ(Run<CFtpImportJob>(u"goods.nosize"), RESULT_NO_SUCH_DICTIONARY);
}

class HttpJobs : public Transfer {
protected:
    template <typename Job>
    Result Run(const std::vector<std::string>& replies) {
        for (const std::string& reply : replies)
            server.Queue(reply);
        const size_t before = server.Requests().size();
        Job job(*db, transfer);
        const Result result = job.Run(progress);
        resultText = job.GetResultText();
        RecordRequests(before);
        return result;
    }

    HttpServer server;
    HttpTransfer transfer{kGoods, server.Url(), {}, 60s, u"user=Иван П"_s, u"T1"_s};
    QString resultText;
    /// Of the last run, with "*" for its session id.
    std::vector<std::string> requests;

private:
    void RecordRequests(size_t first) {
        constexpr std::string_view kName = "KSSessionID=";
        constexpr size_t kIdLength = 36;
        const std::string earlierId = std::exchange(m_sessionId, {});
        const std::vector<HttpServer::Request> all = server.Requests();
        requests.clear();
        for (const HttpServer::Request& request : std::span(all).subspan(first)) {
            std::string body = request.body;
            const size_t start = body.find(kName) + kName.size();
            if (m_sessionId.empty())
                m_sessionId = body.substr(start, kIdLength);
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(body.substr(start, kIdLength), m_sessionId);
            EXPECT_THAT(m_sessionId, MatchesRegex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
            EXPECT_NE(m_sessionId, earlierId);
            requests.push_back(body.replace(start, kIdLength, "*"));
        }
    }

    std::string m_sessionId;
};

TEST_F(HttpJobs, ExportAnnouncesTheRecordsAndSendsThemEncodedTwice) {
    const auto announcement = [](QStringView count) {
        return WideToAnsi(u"KSOpCode=OpExpDataInit&KSSessionID=*&KSDeviceID=T1&KSTblId=3"
                          u"&KSRecCount=%1&KSFileds=1;-1;0;&user=Иван П"_s.arg(count));
    };
    transfer.fieldList = u"2;;1"_s;
    EXPECT_EQ(Run<CHttpExportJob>({kOk}), RESULT_OK);
    EXPECT_THAT(requests, ElementsAre(announcement(u"0")));

    ASSERT_EQ(db->SetFieldText(kGoods, 0, "a;b"), RESULT_OK);
    Add({u"-;1;0", u"Чай 5%;2;0", u"c&d;3;0"});
    EXPECT_EQ(Run<CHttpExportJob>({kOk, kOk}), RESULT_OK);
    EXPECT_THAT(requests,
                ElementsAre(announcement(u"3"),
                            WideToAnsi(u"KSOpCode=OpExpData&KSSessionID=*&KSFirstRec=0"
                                       u"&KSRecCount=3&KSLastExp=1&KSData=1;;a%253Bb;%0D%0A"
                                       u"2;;Чай%205%25;%0D%0A3;;c%26d;%0D%0A")));
}

TEST_F(HttpJobs, ABlockEndsWithTheRowThatFillsItAndARefusalEndsTheExport) {
    // Rows of 8 bytes fill two blocks exactly.
    AddMany(3000);
    transfer.fieldList = u"3;;"_s;
    EXPECT_EQ(Run<CHttpExportJob>({kOk, kOk, kOk}), RESULT_OK);
    EXPECT_THAT(requests,
                ElementsAre(testing::_, testing::HasSubstr("&KSFirstRec=0&KSRecCount=1500&KSData="),
                            testing::HasSubstr("&KSFirstRec=1500&KSRecCount=1500&KSLastExp=1&")));

    EXPECT_EQ(Run<CHttpExportJob>({kOk, "KSResult=ERR%CD%E5%F2"}), RESULT_INVALID_REPLY);
    EXPECT_EQ(resultText, u"Нет");
    EXPECT_EQ(requests.size(), 2U);
}

TEST_F(HttpJobs, ImportAsksForBlocksUntilItHasAllRows) {
    Add({u"7;0;9", u"short;1;9", u"kept;1;9"});
    ASSERT_EQ(Find(0, "short"), RESULT_OK);
    const std::string block = kOk + "&KSRecCount=1&KSData=";
    EXPECT_EQ(Run<CHttpImportJob>({kOk + "&KSRecCount=2500", block + Lines(0, 1200) + "1200;12",
                                   block + "short;5;%0D%0Aa%253Bb;%0A" + Lines(1200, 1298)}),
              RESULT_OK);
    EXPECT_THAT(requests, ElementsAre("KSOpCode=OpImpDataInit&KSDeviceID=T1&KSTblId=3&KSRecCount=3"
                                      "&KSFields=0;1;2;&KSSessionID=*",
                                      "KSOpCode=OpImpData&KSFirstRec=0&KSSessionID=*",
                                      "KSOpCode=OpImpData&KSFirstRec=1200&KSSessionID=*"));
    const QStringList rows = Rows();
    EXPECT_EQ(rows.size(), 2501);
    EXPECT_THAT(rows, testing::IsSupersetOf({u"7;7;0.50"_s, u"short;5;9.00"_s, u"kept;1;9.00"_s,
                                             u"a;b;0;0.00"_s, u"1200;1200;0.50"_s}));
    EXPECT_EQ(Current(), "short");

    EXPECT_EQ(Run<CHttpImportJob>({kOk + "&KSRecCount=0"}), RESULT_OK);
    EXPECT_EQ(requests.size(), 1U);
}

TEST_F(HttpJobs, AReplyOfAnyLengthIsReadAsItArrivesAndKeepsTheRowsAroundALongLine) {
    if (!HeapPeak::IsAvailable())
        GTEST_SKIP() << "the heap is only counted under the sanitizers";
    // A line of 300 MB between two rows: a binary file served by mistake. Its escapes are cut
    // wherever the pieces end. Other parameters, however long, are passed over.
    std::string filler;
    while (filler.size() < (1 << 20))
        filler += "%25" + std::string(1000, 'x');
    server.QueueRepeating(kOk + "&note=", filler, 60, "&KSRecCount=4");
    server.QueueRepeating(kOk + "&KSRecCount=3&KSData=a%253Bb;1;%0D%0Along;", filler, 300,
                          "%0D%0Ac;3;%0D%0A");
    const HeapPeak heap;
    // Rows may come before the verdict, and then wait for it.
    EXPECT_EQ(Run<CHttpImportJob>({"KSData=d;4;%0A&KSResult=OK&KSRecCount=1"}), RESULT_OK);
    EXPECT_LT(heap.BytesAboveStart(), 32 << 20);
    EXPECT_THAT(Rows(), ElementsAre(u"a;b;1;0.00", u"c;3;0.00", u"d;4;0.00"));
    EXPECT_EQ(requests.size(), 3U);

    // Waiting rows are held only as far as any reply is.
    ASSERT_EQ(db->Clear(kGoods), RESULT_OK);
    server.Queue(kOk + "&KSRecCount=2");
    server.Queue(kOk + "&KSRecCount=1&KSData=e;5;%0A");
    server.QueueRepeating("KSData=", filler, 65, "&" + kOk + "&KSRecCount=1");
    EXPECT_EQ(Run<CHttpImportJob>({}), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_THAT(Rows(), ElementsAre(u"e;5;0.00"));

    // A failure of the import is the result, not the transfer that it broke off.
    ASSERT_EQ(db->Clear(kGoods), RESULT_OK);
    server.Queue(kOk + "&KSRecCount=2000");
    server.QueueRepeating(kOk + "&KSRecCount=2000&KSData=" + Lines(0, 2000), filler, 100, "");
    FailCommits();
    EXPECT_EQ(Run<CHttpImportJob>({}), RESULT_FATAL_DATABASE_ERROR);
}

TEST_F(HttpJobs, ABadReplyIsNamedAndTheRowsBeforeItStay) {
    const std::pair<std::string, QStringView> cases[] = {
        {"KSResult=ERRNo access", u"No access"},
        {"KSResult=NO", u""},
        {"", u"Отсутствует параметр KSResult."},
        {kOk, u"Отсутствует параметр KSRecCount."},
        {kOk + "&KSRecCount=0&KSData=b;\n", u"Недопустимое значение параметра KSRecCount."},
        {kOk + "&KSRecCount=1", u"Отсутствует параметр KSData."},
        {kOk + "&KSRecCount=1&KSData=b;1", u"Недопустимое значение параметра KSRecCount."},
    };
    for (const auto& [reply, text] : cases) {
        SCOPED_TRACE(reply);
        EXPECT_EQ(
            Run<CHttpImportJob>({kOk + "&KSRecCount=2", kOk + "&KSRecCount=1&KSData=a;\n", reply}),
            RESULT_INVALID_REPLY);
        EXPECT_EQ(resultText, text.toString());
        EXPECT_THAT(Rows(), ElementsAre(u"a;0;0.00"));
        ExpectDatabaseReleased();
    }
    EXPECT_EQ(Run<CHttpExportJob>({}), RESULT_INVALID_REPLY);
    EXPECT_EQ(resultText, u"404");
}

TEST_F(HttpJobs, ExportRepliesAreTokensWithNamesAsTheyStand) {
    const struct {
        std::string reply;
        Result result;
        QStringView text;
    } cases[] = {
        {"note&KSResult=OK", RESULT_OK, u""},
        {"KSResult=OK&=&&x", RESULT_OK, u""},
        {"KS%52esult=OK", RESULT_INVALID_REPLY, u"Отсутствует параметр KSResult."},
        {"KSResult=OK&KSResult=ERR%D7%E0%E9+1%", RESULT_INVALID_REPLY, u"Чай+1%"},
        {"KSResult=ERR\xD7\xE0\xE9", RESULT_INVALID_REPLY, u"Чай"},
    };
    for (const auto& [reply, result, text] : cases) {
        SCOPED_TRACE(reply);
        EXPECT_EQ(Run<CHttpExportJob>({reply}), result);
        EXPECT_EQ(resultText, text.toString());
    }
    // The import's replies are bytes, whose names run across "&" and are decoded.
    EXPECT_EQ(Run<CHttpImportJob>({"note&KSResult=OK&KSRecCount=0"}), RESULT_INVALID_REPLY);
    EXPECT_EQ(resultText, u"Отсутствует параметр KSResult.");
    EXPECT_EQ(Run<CHttpImportJob>({"KS%52esult=OK&KSRecCount=0"}), RESULT_OK);
}

} // namespace
} // namespace ks::test
