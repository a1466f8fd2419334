#include "comm/mail/mail_client.h"

#include "base/base64.h"
#include "base/format.h"
#include "base/paths.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/servers.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

#include <future>

namespace ks::test {
namespace {

using namespace testing;

const QString kLoopback = u"127.0.0.1"_s;

std::string TextMail(std::string_view subject, std::string_view text,
                     std::string_view type = "text/plain") {
    return FormatA("Subject: %s\nContent-Type: %s\n\n%s\n", subject, type, text);
}

/// `naming` is what the disposition says beside "attachment", such as "filename=a.txt".
std::string MailWithFile(std::string_view naming, std::string_view bytes,
                         std::string_view subject = "=?windows-1251?B?0uXx8g==?=") {
    return FormatA("Subject: %s\nContent-Type: multipart/mixed; boundary=b"
                   "\n\n--b\nContent-Type: text/plain\n\n.text \n\n--b\n"
                   "Content-Disposition: attachment; %s\n"
                   "Content-Transfer-Encoding: base64\n\n%s\n--b--\n",
                   subject, naming, Base64Encode(bytes));
}

/// A message as Python's mail library writes it, as most mailers do. The statements make `m`, in
/// the folder of the server.
std::string PythonMail(const Pop3Server& server, std::string_view statements) {
    const std::string script = "import sys\n"
                               "from email.header import Header\n"
                               "from email.message import EmailMessage\n"
                               "from email.mime.text import MIMEText\n" +
                               std::string(statements) +
                               "\nsys.stdout.buffer.write(m.as_bytes())\n";
    ToolResult made = RunTool({"/usr/bin/python3", "-"}, server.Folder(), script);
    EXPECT_EQ(made.status, 0);
    return std::move(made.output);
}

class Mail : public Test {
protected:
    ~Mail() override { platform::SetFileFault(nullptr); }

    void FailFiles(platform::FileOperation failing) {
        platform::SetFileFault([failing](platform::FileOperation operation, const std::string&) {
            return operation == failing ? ERROR_IO_DEVICE : ERROR_SUCCESS;
        });
    }

    TerminalFolder terminal;
    TestClock clock;
    MailAccount account{u"Склад"_s, u"tsd@x"_s, {kServerUser, kServerPassword}};
};

class Sending : public Mail {
protected:
    Sending() { account.smtpServer = {kLoopback, server.Port()}; }

    /// The error text.
    QString Send(const OutgoingMail& mail) {
        CMailClient client(account);
        const bool sent = client.Connect() && client.Send(mail);
        EXPECT_EQ(sent, client.GetLastErrorText().isEmpty());
        return client.GetLastErrorText();
    }

    SmtpServer server;
};

TEST_F(Sending, AnotherMailSystemRecoversTextAndFiles) {
    terminal.Write(u"\\Out\\Я.dat", SampleBytes(58));
    terminal.Write(u"\\Out\\large.dat", SampleBytes(50'000));
    terminal.Write(u"\\Out\\empty.dat", "");
    terminal.Write(u"\\Out\\folder.dat\\inner.dat", "not sent");
    const QString text = u".a=41 \r\n.\r\n--#BOUNDARY#--\r\n"_s + QString(100, u'ж');

    ASSERT_EQ(Send({u"Иван <i@x>;b@x"_s, u"Тест"_s, text, u"\\Out\\*.dat"_s}), u""_s);
    const auto mails = server.Delivered();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].envelope, "tsd@x i@x b@x");
    EXPECT_THAT(mails[0].raw, HasSubstr("\r\nSubject: =?windows-1251?B?0uXx8g==?=\r\n"));
    EXPECT_EQ(mails[0].text, text.toStdString() + "\r\n");
    EXPECT_THAT(mails[0].files, UnorderedElementsAre(Pair("Я.dat", SampleBytes(58)),
                                                     Pair("large.dat", SampleBytes(50'000)),
                                                     Pair("empty.dat", "")));
}

TEST_F(Sending, AnArchiveTravelsInPlaceOfTheFilesAndIsRemoved) {
    account.login = {};
    terminal.Write(u"\\Out\\a.txt", "first ");
    terminal.Write(u"\\Out\\b.txt", "second");
    const QString archive = u"\\Out\\all.zip"_s;

    ASSERT_EQ(Send({u"b@x"_s, {}, {}, u"\\Out\\*.txt"_s, archive}), u""_s);
    ASSERT_EQ(Send({u"b@x"_s, {}, u"text"_s, {}, archive}), u""_s);
    EXPECT_NE(Send({u"nobody@x"_s, {}, {}, u"\\Out\\*.txt"_s, archive}), u""_s);

    const std::string received = server.Folder("mail-0/files/all.zip");
    EXPECT_EQ(RunTool({"unzip", "-t", received}).status, 0);
    EXPECT_THAT(RunTool({"unzip", "-p", received}), FieldsAre(0, "first second"));
    EXPECT_THAT(server.Delivered(),
                ElementsAre(_, FieldsAre(_, Not(HasSubstr("BOUNDARY")), "text\r\n", IsEmpty())));
    EXPECT_EQ(platform::FindFiles(u"\\Out\\*").size(), 2u);
}

TEST_F(Sending, FailuresAreExplainedAndDeliverNothing) {
    const QString sending = u"Ошибка при отправлении почты: "_s;
    const QString connecting = u"Ошибка при подключении к серверу SMTP: "_s;
    const QString invalid = ResultText(RESULT_INVALID_PARAMETER);
    EXPECT_EQ(Send({u"b@x;nobody@x"_s}), sending + u"550:Ошибка сервера SMTP"_s);
    EXPECT_EQ(Send({u""_s}), sending + u"Нет получателей"_s);
    EXPECT_EQ(Send({u"Bcc: spy@x\r\n<b@x>"_s}), sending + invalid);

    terminal.Write(u"\\a.txt", "data");
    FailFiles(platform::FileOperation::Read);
    EXPECT_EQ(Send({u"b@x"_s, {}, {}, u"\\a.txt"_s}), sending + u"Ошибка передачи файла"_s);

    account.login.password = u"wrong"_s;
    EXPECT_EQ(Send({u"b@x"_s}), connecting + u"535:Некорректные данные аутентификации"_s);
    account.login.user = u"user\nQUIT"_s;
    EXPECT_EQ(Send({u"b@x"_s}), connecting + invalid);
    account.login = {};
    account.smtpServer.port = ClosedPort();
    EXPECT_EQ(Send({u"b@x"_s}), connecting + u"Не удалось подключиться к серверу"_s);
    account.smtpServer.host.clear();
    EXPECT_EQ(Send({u"b@x"_s}), sending + u"Соединение не установлено"_s);
    EXPECT_THAT(server.Delivered(), IsEmpty());
}

TEST_F(Mail, SilentAndRudeServersEndInTheirTexts) {
    const struct {
        bool smtp;
        std::string says;
        /// It falls silent after this command; without one it hangs up.
        std::string_view awaited;
        QString text;
    } cases[] = {
        {true, "554 go away\r\n", "", u"SMTP: Сервер не отвечает"_s},
        {true, "220-a\r\n220 b\r\n250-c\r\n250 d\r\n", "AUTH", u"SMTP: smtp сервер не отвечает"_s},
        {true, "220 a\r\n500 b\r\n334 V2hvPw==\r\n", "AUTH",
         u"334:Нет приглашения аутентификации"_s},
        {true, "220 a\r\n" + std::string(100'000, 'x'), "EHLO", u"SMTP: Ошибка socket"_s},
        {false, "+OK\r\n", "", u"POP3: Ошибка socket"_s},
        {false, "+OK\r\n?\r\n", "USER", u"POP3: Некорректный ответ pop3 сервера: '?'"_s},
        {false, "+OK\r\n+\r\n+\r\n-ERR busy\r\n", "STAT", u"количество сообщений: busy"_s},
        {false, "+OK\r\n+\r\n+\r\n+OK 1\r\n+\r\nA: b\r\n", "TOP", u"чтения данных из сокета"_s},
        {false, "+OK\r\n+\r\n+\r\n+OK 1\r\n+\r\n.\r\n", "RETR", u"интервал ожидания ответа"_s},
        {false, "+OK\r\n+\r\n+\r\n+OK 1\r\n+\r\n.\r\n+\r\n", "RETR", u"таймаут ожидания ответа"_s},
    };
    for (const auto& each : cases) {
        Listener listener;
        MailAccount scripted = account;
        (each.smtp ? scripted.smtpServer : scripted.pop3Server) = {kLoopback, listener.Port()};
        auto job = std::async(std::launch::async, [&] {
            CMailClient client(scripted);
            EXPECT_FALSE(client.Connect() && client.Receive({}, {}));
            return client.GetLastErrorText();
        });

        Peer peer = listener.Accept();
        peer.Send(each.says);
        for (std::string heard; !heard.ends_with(each.awaited);) {
            const std::string byte = peer.Receive(1);
            ASSERT_NE(byte, "") << heard;
            heard += byte;
        }
        if (each.awaited.empty())
            peer.Close();
        ASSERT_TRUE(WaitUntil([&] {
            if (peer.IsOpen())
                clock.Advance(1s);
            return job.wait_for(0s) == std::future_status::ready;
        }));
        EXPECT_THAT(job.get().toStdString(), EndsWith(each.text.toStdString()));
    }
}

class Receiving : public Mail {
protected:
    Receiving() {
        account.pop3Server = {kLoopback, server.Port()};
        terminal.Write(u"\\In\\old", "");
    }

    std::optional<ReceivedMail> Receive(const QString& subject, const QString& folder = u"\\In"_s,
                                        const CMailClient::WaitDialog& dialog = {}) {
        CMailClient client(account);
        std::optional<ReceivedMail> mail;
        if (dialog)
            mail = client.ReceiveWithProgress(subject, folder, dialog);
        else if (client.Connect())
            mail = client.Receive(subject, folder);
        errorText = client.GetLastErrorText();
        return mail;
    }

    Pop3Server server;
    QString errorText;
};

TEST_F(Receiving, OnlyTheFirstMatchIsFetchedUnpackedAndDeleted) {
    WriteHostFile(server.Folder("goods.txt"), "goods");
    ASSERT_EQ(
        RunTool({"/usr/bin/python3", "-m", "zipfile", "-c", "a.zip", "goods.txt"}, server.Folder())
            .status,
        0);
    server.Add(TextMail("other", "1"));
    server.Add("From: no subject\n\n2\n");
    server.Add(MailWithFile("filename=A.ZIP", ReadHostFile(server.Folder("a.zip"))));
    server.Add(TextMail("other", "4"));
    server.Add(MailWithFile("filename=fifth.txt", "5"));

    EXPECT_THAT(Receive(u"тЕСТ"_s), Optional(FieldsAre(true, u".text"_s)));
    EXPECT_THAT(server.Commands(), ElementsAre("USER user", "PASS secret", "STAT", "TOP 1 0",
                                               "TOP 2 0", "TOP 3 0", "RETR 3", "DELE 3", "QUIT"));
    EXPECT_EQ(terminal.Read(u"\\In\\goods.txt"), "goods");
    EXPECT_FALSE(terminal.Exists(u"\\In\\A.ZIP"));

    EXPECT_THAT(Receive(u"Тест"_s, {}), Optional(FieldsAre(true, _)));
    EXPECT_EQ(terminal.Read(u"\\fifth.txt"), "5");
    EXPECT_THAT(Receive(u"Тест"_s), Optional(FieldsAre(false, u""_s)));
}

TEST_F(Receiving, AMessageThatCannotBeStoredStaysOnTheServer) {
    server.Add(MailWithFile("filename=a.txt", "data"));
    server.Add(TextMail("page", "<p>", "text/html"));
    const std::string_view unnamed[] = {"", "filename=..", "filename*=koi8-r''%F0%D2.txt"};
    for (size_t i = 0; i < std::size(unnamed); ++i)
        server.Add(MailWithFile(unnamed[i], "data", FormatA("unnamed %d", i)));

    using enum platform::FileOperation;
    for (const auto operation : {Open, Write, Flush, Rename}) {
        FailFiles(operation);
        EXPECT_FALSE(Receive(u"Тест"_s));
        EXPECT_EQ(errorText, ResultText(RESULT_CANNOT_CREATE_FILE));
    }
    platform::SetFileFault(nullptr);
    EXPECT_FALSE(Receive(u"page"_s));
    EXPECT_EQ(errorText, u"Ошибка разбора письма. Формат не поддерживается."_s);
    for (size_t i = 0; i < std::size(unnamed); ++i) {
        EXPECT_FALSE(Receive(Format(u"unnamed %d", i)));
        EXPECT_EQ(errorText, ResultText(RESULT_CANNOT_CREATE_FILE));
    }
    EXPECT_THAT(server.Commands(), Each(Not(StartsWith("DELE"))));
    EXPECT_EQ(platform::FindFiles(u"\\In\\*").size(), 1u);
}

TEST_F(Receiving, AFileNamedOnlyInTheExtendedFormIsStoredAndItsMessageDeleted) {
    const std::string bytes = SampleBytes(3000);
    server.Add(MailWithFile("filename*=UTF-8''%D0%9F%D1%80%D0%B8%D1%85%D0%BE%D0%B4.txt", bytes));

    EXPECT_THAT(Receive(u"Тест"_s), Optional(FieldsAre(true, u".text"_s)));
    EXPECT_TRUE(terminal.Read(u"\\In\\Приход.txt") == bytes);
    EXPECT_THAT(server.Commands(), Contains("DELE 1"));
    EXPECT_FALSE(server.Holds(1));
}

TEST_F(Receiving, MailInUtf8IsFoundByItsSubjectAndReadsRight) {
    const std::string bytes = SampleBytes(3000);
    WriteHostFile(server.Folder("sample"), bytes);
    const struct {
        const char* encoding;
        /// Python encodes the text as it is, but writes the message with the line ends of mail.
        QString lineEnd;
    } cases[] = {{"8bit", u"\r\n"_s}, {"base64", u"\n"_s}, {"quoted-printable", u"\r\n"_s}};
    for (const auto& each : cases)
        server.Add(PythonMail(server, FormatA(R"(
m = EmailMessage()
m["Subject"] = "Приход товара на склад номер двенадцать от поставщика"
m.set_content("Приход: 12 шт., склад номер один\nРасход: 3 шт., склад номер два\n", cte="%s")
for name in ("Приход.txt", "Приходная накладная номер 12345 от поставщика.bin"):
    m.add_attachment(open("sample", "rb").read(), "application", "octet-stream", filename=name)
)",
                                              each.encoding)));

    for (int number = 1; const auto& each : cases) {
        EXPECT_THAT(Receive(u"приход товара на склад номер двенадцать от поставщика"_s),
                    Optional(FieldsAre(true, u"Приход: 12 шт., склад номер один"_s + each.lineEnd +
                                                 u"Расход: 3 шт., склад номер два"_s)))
            << each.encoding;
        EXPECT_FALSE(server.Holds(number++));
        EXPECT_TRUE(terminal.Read(u"\\In\\Приход.txt") == bytes);
        EXPECT_TRUE(terminal.Read(u"\\In\\Приходная накладная номер 12345 от поставщика.bin") ==
                    bytes);
        ASSERT_EQ(platform::FindFiles(u"\\In\\*").size(), 3u);
    }
}

TEST_F(Receiving, QuotedNamesKeepTheirSemicolons) {
    WriteHostFile(server.Folder("sample"), SampleBytes(3000));
    server.Add(PythonMail(server, R"(
m = EmailMessage()
m["Subject"] = "reports"
m.set_content("two reports")
for name, size in (("report; march.txt", 3000), ("report; april.txt", 2000)):
    m.add_attachment(open("sample", "rb").read(size), "application", "octet-stream", filename=name)
)"));
    // One of KS's own, as the server hands it back.
    SmtpServer smtp;
    const QString ownName = u"name with spaces and ; semicolon.txt"_s;
    terminal.Write(u"\\Out\\"_s + ownName, SampleBytes(1000));
    MailAccount sender = account;
    sender.smtpServer = {kLoopback, smtp.Port()};
    sender.pop3Server = {};
    CMailClient client(sender);
    ASSERT_TRUE(client.Connect() && client.Send({u"b@x"_s, u"own"_s, u"text"_s, u"\\Out\\*"_s}));
    server.Add(smtp.Delivered().at(0).raw);

    EXPECT_THAT(Receive(u"reports"_s), Optional(FieldsAre(true, u"two reports"_s)));
    EXPECT_THAT(Receive(u"own"_s), Optional(FieldsAre(true, u"text"_s)));
    EXPECT_TRUE(terminal.Read(u"\\In\\report; march.txt") == SampleBytes(3000));
    EXPECT_TRUE(terminal.Read(u"\\In\\report; april.txt") == SampleBytes(2000));
    EXPECT_TRUE(terminal.Read(u"\\In\\"_s + ownName) == SampleBytes(1000));
    EXPECT_EQ(platform::FindFiles(u"\\In\\*").size(), 4u);
    EXPECT_FALSE(server.Holds(1));
    EXPECT_FALSE(server.Holds(2));
}

TEST_F(Receiving, PartsOfOneNameAreAllStored) {
    terminal.Write(u"\\In\\data (2).txt", "left by an earlier message");
    server.Add(PythonMail(server, R"(
m = EmailMessage()
m["Subject"] = "data"
m.set_content("three files")
for number, name in enumerate(("data.txt", "data.txt", "DATA.TXT")):
    m.add_attachment(b"%d" % number * 1000, "application", "octet-stream", filename=name)
)"));

    EXPECT_THAT(Receive(u"data"_s), Optional(FieldsAre(true, u"three files"_s)));
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"),
                UnorderedElementsAre("old", "data.txt", "data (2).txt", "DATA (3).TXT"));
    const QString names[] = {u"data.txt"_s, u"data (2).txt"_s, u"DATA (3).TXT"_s};
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(terminal.Read(u"\\In\\"_s + names[i]), std::string(1000, char('0' + i)));
    EXPECT_FALSE(server.Holds(1));
}

TEST_F(Receiving, ArchivesThatMarkTheirNamesUtf8UnpackUnderThoseNames) {
    const std::string goods = SampleBytes(20'000);
    WriteHostFile(server.Folder("goods"), goods);
    server.Add(PythonMail(server, R"(
import io, struct, zipfile, zlib

def unicode_path(stored, name):
    utf8 = name.encode()
    return struct.pack("<HHBI", 0x7075, 5 + len(utf8), 1, zlib.crc32(stored)) + utf8

# Python marks its names with the flag.
flagged = io.BytesIO()
with zipfile.ZipFile(flagged, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Товары.txt", open("goods", "rb").read())
    z.writestr("Остатки/Склад №1.txt", b"stock")

# A name in the sender's code page beside its Unicode form, and one whose Unicode form was made
# for another name.
entries = [
    ("Цены.txt".encode("cp1251"), unicode_path("Цены.txt".encode("cp1251"), "Цены.txt"), b"prices"),
    ("Акции.txt".encode("cp866"), unicode_path(b"old.txt", "Старое.txt"), b"offers"),
]
beside = io.BytesIO()
with zipfile.ZipFile(beside, "w") as z:
    for number, (stored, extra, data) in enumerate(entries):
        info = zipfile.ZipInfo(str(number).ljust(len(stored), "#"))
        info.extra = extra
        z.writestr(info, data)
archive = beside.getvalue()
for number, (stored, _, _) in enumerate(entries):
    archive = archive.replace(str(number).ljust(len(stored), "#").encode(), stored)

m = EmailMessage()
m["Subject"] = "archives"
m.set_content("two archives")
m.add_attachment(flagged.getvalue(), "application", "zip", filename="flagged.zip")
m.add_attachment(archive, "application", "zip", filename="beside.zip")
)"));

    EXPECT_THAT(Receive(u"archives"_s), Optional(FieldsAre(true, u"two archives"_s)));
    EXPECT_TRUE(terminal.Read(u"\\In\\Товары.txt") == goods);
    EXPECT_EQ(terminal.Read(u"\\In\\Остатки\\Склад №1.txt"), "stock");
    EXPECT_EQ(terminal.Read(u"\\In\\Цены.txt"), "prices");
    EXPECT_EQ(terminal.Read(u"\\In\\Акции.txt"), "offers");
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"),
                UnorderedElementsAre("old", "Товары.txt", "Цены.txt", "Акции.txt"));
    EXPECT_FALSE(server.Holds(1));
}

TEST_F(Receiving, MailInKoi8IsFoundByItsSubjectAndReadsRight) {
    const char* encodings[] = {"None", "QP", "BASE64"};
    for (const char* encoding : encodings)
        server.Add(PythonMail(server, FormatA(R"(
from email.charset import Charset, BASE64, QP
charset = Charset("koi8-r")
charset.body_encoding = %s
m = MIMEText("Привет: 12 шт., склад номер один\nРасход: 3 шт.\n", "plain", charset)
m["Subject"] = Header("Отчёт о приходе товара на склад номер двенадцать от поставщика", "koi8-r")
)",
                                              encoding)));

    for (int number = 1; const char* encoding : encodings) {
        const QString lineEnd = encoding == std::string_view("BASE64") ? u"\n"_s : u"\r\n"_s;
        EXPECT_THAT(Receive(u"отчёт о приходе товара на склад номер двенадцать от поставщика"_s),
                    Optional(FieldsAre(true, u"Привет: 12 шт., склад номер один"_s + lineEnd +
                                                 u"Расход: 3 шт."_s)))
            << encoding;
        EXPECT_FALSE(server.Holds(number++));
    }
}

TEST_F(Receiving, ASubjectFoldedIntoSeveralWordsIsFoundByItsWholeText) {
    // "Приход " and "товара".
    server.Add(TextMail("=?windows-1251?B?z/Do9e7kIA==?=\n =?windows-1251?B?8u7i4PDg?=", "folded"));
    server.Add(PythonMail(server, R"(
m = MIMEText("cut", "plain", "windows-1251")
m["Subject"] = Header("Приход товара на склад номер двенадцать от поставщика", "windows-1251")
)"));

    EXPECT_THAT(Receive(u"Приход товара"_s), Optional(FieldsAre(true, u"folded"_s)));
    EXPECT_THAT(Receive(u"Приход товара на склад номер двенадцать от поставщика"_s),
                Optional(FieldsAre(true, u"cut"_s)));
}

TEST_F(Receiving, RefusalsAndBrokenArchives) {
    server.Add("X-Keep: yes\n" + TextMail("kept", "text"));
    EXPECT_THAT(Receive(u"kept"_s), Optional(FieldsAre(true, u"text"_s)));

    server.Add(MailWithFile("filename=bad.zip", "no archive"));
    EXPECT_FALSE(Receive(u"Тест"_s));
    EXPECT_EQ(errorText, u"Ошибка распаковки архива"_s);
    EXPECT_EQ(terminal.Read(u"\\In\\bad.zip"), "no archive");

    account.login.password = u"wrong"_s;
    EXPECT_FALSE(Receive(u"kept"_s));
    EXPECT_EQ(errorText, u"Ошибка при подключении к серверу POP3: wrong password"_s);
}

TEST_F(Receiving, AnAbortEndsTheJobAtOnceButCannotUndoAFinishedOne) {
    server.Add(TextMail("quick", "text"));
    server.Add(TextMail("slow", "<hang>"));
    const auto abortAt = [](const QString& status) {
        return [status](const CMailJob& job) {
            EXPECT_TRUE(WaitUntil([&] { return job.GetStatusText() == status; }));
            return RESULT_WAIT_ABORTED;
        };
    };

    EXPECT_FALSE(Receive(u"slow"_s, {}, abortAt(u"Получение 2/2 письма"_s)));
    EXPECT_EQ(errorText, u"Ожидание прервано пользователем"_s);
    EXPECT_TRUE(server.Holds(2));

    EXPECT_THAT(Receive(u"quick"_s, {}, abortAt(u"Завершение"_s)),
                Optional(FieldsAre(true, u"text"_s)));
    EXPECT_FALSE(server.Holds(1));
}

struct FakeModem : platform::CDialUpService {
    FakeModem() { platform::SetDialUpService(this); }
    ~FakeModem() override { platform::SetDialUpService(nullptr); }

    bool IsConnected(QStringView) override { return online; }
    platform::DialError GetParameters(QStringView entry,
                                      platform::DialParameters& parameters) override {
        parameters = {entry.toString(), hasPassword};
        return 0;
    }
    platform::DialError Dial(const platform::DialParameters&, platform::DialHandle&) override {
        online = true;
        return 0;
    }
    void HangUp(platform::DialHandle) override { online = false; }

    bool hasPassword = false;
    bool online = false;
};

TEST_F(Mail, AClientHangsUpOnlyWhatItDialled) {
    account.connectionName = u"GPRS"_s;
    account.smtpServer = {kLoopback, ClosedPort()};
    CMailClient client(account);
    EXPECT_FALSE(client.Connect());
    EXPECT_EQ(client.GetLastErrorText(), u"Ошибка службы удаленного доступа: 0x26F"_s);

    FakeModem modem;
    EXPECT_FALSE(client.Connect());
    EXPECT_EQ(client.GetLastErrorText(), u"У соединения не указан пароль."_s);

    modem.hasPassword = true;
    {
        CMailClient dialler(account);
        EXPECT_FALSE(dialler.Connect());
        EXPECT_FALSE(CMailClient(account).Connect());
        EXPECT_TRUE(modem.online);
    }
    EXPECT_FALSE(modem.online);
}

} // namespace
} // namespace ks::test
