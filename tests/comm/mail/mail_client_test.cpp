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

/// A message was received with that text, and all of its archives were unpacked.
auto Found(const auto& text) {
    return Optional(FieldsAre(true, text, true));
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

TEST_F(Sending, AnArchiveNamedLikeAFileLeavesEveryFileAsItWas) {
    const std::pair<QString, std::string> files[] = {
        {u"\\Out\\pack.zip"_s, SampleBytes(59)},
        {u"\\Out\\a.txt"_s, "first"},
        {u"\\Out\\notes.dat"_s, "not sent"},
    };
    for (const auto& [path, bytes] : files)
        terminal.Write(path, bytes);

    // Named like a source, like a file that is no source, and a send that fails.
    ASSERT_EQ(Send({u"b@x"_s, {}, {}, u"\\Out\\*"_s, u"\\Out\\pack.zip"_s}), u""_s);
    ASSERT_EQ(Send({u"b@x"_s, {}, {}, u"\\Out\\*.txt"_s, u"\\Out\\notes.dat"_s}), u""_s);
    EXPECT_NE(Send({u"nobody@x"_s, {}, {}, u"\\Out\\*"_s, u"\\Out\\pack.zip"_s}), u""_s);

    const auto mails = server.Delivered();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_THAT(mails[0].files, ElementsAre(Key("pack.zip")));
    const std::string sent = server.Folder("mail-0/files/pack.zip");
    EXPECT_THAT(RunTool({"unzip", "-Z1", sent}), FieldsAre(0, "a.txt\nnotes.dat\npack.zip\n"));
    EXPECT_THAT(RunTool({"unzip", "-p", sent, "pack.zip"}), FieldsAre(0, SampleBytes(59)));
    EXPECT_THAT(mails[1].files, ElementsAre(Key("notes.dat")));
    EXPECT_THAT(RunTool({"unzip", "-Z1", server.Folder("mail-1/files/notes.dat")}),
                FieldsAre(0, "a.txt\n"));

    EXPECT_EQ(platform::FindFiles(u"\\Out\\*").size(), std::size(files));
    for (const auto& [path, bytes] : files)
        EXPECT_TRUE(terminal.Read(path) == bytes) << path.toStdString();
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

    EXPECT_THAT(Receive(u"тЕСТ"_s), Found(u".text"_s));
    EXPECT_THAT(server.Commands(), ElementsAre("USER user", "PASS secret", "STAT", "TOP 1 0",
                                               "TOP 2 0", "TOP 3 0", "RETR 3", "DELE 3", "QUIT"));
    EXPECT_EQ(terminal.Read(u"\\In\\goods.txt"), "goods");
    EXPECT_FALSE(terminal.Exists(u"\\In\\A.ZIP"));

    EXPECT_THAT(Receive(u"Тест"_s, {}), Found(_));
    EXPECT_EQ(terminal.Read(u"\\fifth.txt"), "5");
    EXPECT_THAT(Receive(u"Тест"_s), Optional(FieldsAre(false, u""_s, true)));
}

TEST_F(Receiving, AMessageThatCannotBeStoredStaysOnTheServer) {
    server.Add(MailWithFile("filename=a.txt", "data"));
    server.Add(TextMail("page", "<p>", "text/html"));
    const std::string_view unnamed[] = {"", "filename=..", "filename*=x-unknown''%F0%D2.txt"};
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

TEST_F(Receiving, AFileNamedOnlyInTheExtendedFormIsStoredInAnyKnownCharset) {
    const std::string bytes = SampleBytes(3000);
    // Mutt names its files in its own charset.
    const std::pair<std::string_view, QString> cases[] = {
        {"filename*=UTF-8''%D0%9F%D1%80%D0%B8%D1%85%D0%BE%D0%B4.txt", u"Приход.txt"_s},
        {"filename*=iso-8859-1''caf%E9.txt", u"café.txt"_s},
        {"filename*=koi8-r''%F0%D2%C9%C8%CF%C4.txt", u"Приход.txt"_s},
        {"filename*0*=KOI8-R''%F2%C1%D3; filename*1*=%C8%CF%C4.txt", u"Расход.txt"_s},
    };
    for (const auto& [naming, name] : cases)
        server.Add(MailWithFile(naming, bytes));

    for (int number = 1; const auto& [naming, name] : cases) {
        EXPECT_THAT(Receive(u"Тест"_s), Found(u".text"_s)) << naming;
        EXPECT_TRUE(terminal.Read(u"\\In\\"_s + name) == bytes) << naming;
        EXPECT_FALSE(server.Holds(number++));
    }
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"),
                UnorderedElementsAre("old", "Приход.txt", "café.txt", "Расход.txt"));
}

/// Base64 in lines of `width` characters, each followed by `trailer` and a line end.
std::string Base64Lines(std::string_view bytes, size_t width, std::string_view trailer) {
    const std::string encoded = Base64Encode(bytes);
    std::string lines;
    for (size_t at = 0; at < encoded.size(); at += width)
        lines.append(encoded.substr(at, width)).append(trailer).append("\n");
    return lines;
}

TEST_F(Receiving, Base64ArrivesWholeWhateverItsLinesLookLike) {
    const std::string bytes = SampleBytes(7777);
    const QString text = u"Приход: 12 шт., склад номер один\nРасход: 3 шт., склад номер два"_s;
    const std::string utf8 = text.toStdString();
    // Gateways and list servers leave blanks at the ends of lines; some senders cut them short.
    const std::pair<size_t, std::string_view> shapes[] = {
        {76, " "}, {76, "\t"}, {72, " \t "}, {50, ""}, {50, " "}, {57, ""},
    };
    for (const auto& [width, trailer] : shapes) {
        server.Add(FormatA(
            "Subject: gateway\nContent-Type: multipart/mixed; boundary=b\n\n--b\n"
            "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n%s"
            "--b\nContent-Disposition: attachment; filename=sample.bin\n"
            "Content-Transfer-Encoding: base64\n\n%s--b--\n",
            Base64Lines(utf8, width, trailer), Base64Lines(bytes, width, trailer)));
        server.Add(FormatA("Subject: single\nContent-Type: text/plain; charset=utf-8\n"
                           "Content-Transfer-Encoding: base64\n\n%s",
                           Base64Lines(utf8, width, trailer)));
    }

    for (int number = 1; const auto& [width, trailer] : shapes) {
        const std::string shape = FormatA("%d '%s'", width, trailer);
        EXPECT_THAT(Receive(u"gateway"_s), Found(text)) << shape;
        EXPECT_TRUE(terminal.Read(u"\\In\\sample.bin") == bytes) << shape;
        EXPECT_FALSE(server.Holds(number++));
        EXPECT_THAT(Receive(u"single"_s), Found(text)) << shape;
        EXPECT_FALSE(server.Holds(number++));
    }
}

TEST_F(Receiving, AMessageWrappedByAListServerOrAGatewayIsReadWhole) {
    WriteHostFile(server.Folder("sample"), SampleBytes(3000));
    server.Add(PythonMail(server, R"(
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart

def text(content):
    return MIMEText(content, "plain", "utf-8")

def file(data, name):
    part = MIMEApplication(data)
    part.add_header("Content-Disposition", "attachment", filename=name)
    return part

def mixed(*parts):
    m = MIMEMultipart("mixed")
    for part in parts:
        m.attach(part)
    return m

# A gateway's note before the message, the message itself, and a list server's footer.
m = mixed(
    text("Проверено шлюзом\n"),
    mixed(
        text("Приход: 12 шт.\n"),
        file(open("sample", "rb").read(), "Приход.txt"),
        file(b"first", "data.txt"),
        mixed(file(b"second", "data.txt"), text("Расход: 3 шт.\n")),
    ),
    text("Рассылка склада\n"),
)
m["Subject"] = "wrapped"
)"));

    EXPECT_THAT(Receive(u"wrapped"_s),
                Found(u"Проверено шлюзом\nПриход: 12 шт.\nРасход: 3 шт.\nРассылка склада"_s));
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"),
                UnorderedElementsAre("old", "Приход.txt", "data.txt", "data (2).txt"));
    EXPECT_TRUE(terminal.Read(u"\\In\\Приход.txt") == SampleBytes(3000));
    EXPECT_EQ(terminal.Read(u"\\In\\data.txt"), "first");
    EXPECT_EQ(terminal.Read(u"\\In\\data (2).txt"), "second");
    EXPECT_FALSE(server.Holds(1));
}

TEST_F(Receiving, AMessageThatCannotBeReadWholeStaysOnTheServer) {
    const std::string_view shapes[] = {
        // Text beside its HTML form, or beside its pictures, inside a wrapping message.
        "--o\nContent-Type: multipart/alternative; boundary=i\n\n"
        "--i\nContent-Type: text/plain\n\ntext\n--i\nContent-Type: text/html\n\n<p>text</p>\n"
        "--i--\n--o\nContent-Type: text/plain\n\nfooter\n--o--\n",
        "--o\nContent-Type: multipart/related; type=\"text/plain\"; boundary=i\n\n"
        "--i\nContent-Type: text/plain\n\ntext\n--i\nContent-Type: image/png\n"
        "Content-Transfer-Encoding: base64\n\niVBORw0KGgo=\n--i--\n--o--\n",
        // Boundaries that never come.
        "text that is no part\n",
        "text that is no part\n--o--\n",
        "--o\nContent-Type: multipart/mixed; boundary=i\n\ntext that is no part\n--o--\n",
        "--o\nContent-Type: multipart/mixed\n\n--i\nContent-Type: text/plain\n\ntext\n--o--\n",
    };
    for (size_t i = 0; i < std::size(shapes); ++i)
        server.Add(FormatA("Subject: shape %d\nContent-Type: multipart/mixed; boundary=o\n\n%s", i,
                           shapes[i]));

    for (size_t i = 0; i < std::size(shapes); ++i) {
        EXPECT_FALSE(Receive(Format(u"shape %d", i))) << shapes[i];
        EXPECT_EQ(errorText, u"Ошибка разбора письма. Формат не поддерживается."_s) << shapes[i];
    }
    // No boundary at all: its parts would be read as its text, and its file lost.
    server.Add("Subject: no boundary\nContent-Type: multipart/mixed\n\n--o\n"
               "Content-Disposition: attachment; filename=a.txt\n\ndata\n--o--\n");
    EXPECT_FALSE(Receive(u"no boundary"_s));
    EXPECT_EQ(errorText, u"Ошибка разбора письма. Формат не поддерживается."_s);
    EXPECT_THAT(server.Commands(), Each(Not(StartsWith("DELE"))));
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"), ElementsAre("old"));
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
                    Found(u"Приход: 12 шт., склад номер один"_s + each.lineEnd +
                          u"Расход: 3 шт., склад номер два"_s))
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

    EXPECT_THAT(Receive(u"reports"_s), Found(u"two reports"_s));
    EXPECT_THAT(Receive(u"own"_s), Found(u"text"_s));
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

    EXPECT_THAT(Receive(u"data"_s), Found(u"three files"_s));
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

    EXPECT_THAT(Receive(u"archives"_s), Found(u"two archives"_s));
    EXPECT_TRUE(terminal.Read(u"\\In\\Товары.txt") == goods);
    EXPECT_EQ(terminal.Read(u"\\In\\Остатки\\Склад №1.txt"), "stock");
    EXPECT_EQ(terminal.Read(u"\\In\\Цены.txt"), "prices");
    EXPECT_EQ(terminal.Read(u"\\In\\Акции.txt"), "offers");
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"),
                UnorderedElementsAre("old", "Товары.txt", "Цены.txt", "Акции.txt"));
    EXPECT_FALSE(server.Holds(1));
}

/// Python statements that define `unmarked(entries)`: a zip of (name bytes, data) pairs whose names
/// carry no mark of their code page, as DOS and Windows archivers write them.
constexpr std::string_view kUnmarkedZip = R"(
import io, zipfile

def unmarked(entries):
    made = io.BytesIO()
    with zipfile.ZipFile(made, "w") as z:
        for number, (name, data) in enumerate(entries):
            z.writestr(str(number).ljust(len(name), "#"), data)
    archive = made.getvalue()
    for number, (name, _) in enumerate(entries):
        archive = archive.replace(str(number).ljust(len(name), "#").encode(), name)
    return archive
)";

TEST_F(Receiving, NothingThatAMessageBringsTakesThePlaceOfAnotherFileOfIt) {
    terminal.Write(u"\\In\\old", "left by an earlier message");
    server.Add(PythonMail(server, std::string(kUnmarkedZip) + R"(
import os, subprocess

# Info-ZIP writes the names of a UTF-8 system as they are, without a mark.
for number, name in enumerate(("а.txt", "б.txt", "в.txt")):
    open(name, "w").write(str(number))
subprocess.run(["zip", "-q", "utf8.zip", "а.txt", "б.txt", "в.txt"], check=True,
               env=dict(os.environ, LC_ALL="C.UTF-8"))

m = EmailMessage()
m["Subject"] = "names"
m.set_content("four files")
m.add_attachment(b"attached", "application", "octet-stream", filename="data.txt")
m.add_attachment(unmarked([(b"pack.zip", b"inner archive"), (b"data.txt", b"entry"),
                           (b"DATA.TXT", b"ENTRY"), (b"old", b"new"), (b"sub/data.txt", b"sub")]),
                 "application", "zip", filename="pack.zip")
m.add_attachment(open("utf8.zip", "rb").read(), "application", "zip", filename="utf8.zip")
# Names in cp866 that differ only in their frame characters.
m.add_attachment(unmarked([(b"\xb3.txt", b"single"), (b"\xba.txt", b"double")]),
                 "application", "zip", filename="frames.zip")
)"));

    EXPECT_THAT(Receive(u"names"_s), Found(u"four files"_s));
    const std::pair<QString, std::string> stored[] = {
        {u"old"_s, "new"},
        {u"data.txt"_s, "attached"},
        {u"pack (2).zip"_s, "inner archive"},
        {u"data (2).txt"_s, "entry"},
        {u"DATA (3).TXT"_s, "ENTRY"},
        {u"¦-.txt"_s, "0"},
        {u"¦- (2).txt"_s, "1"},
        {u"¦- (3).txt"_s, "2"},
        {u"¦.txt"_s, "single"},
        {u"¦ (2).txt"_s, "double"},
    };
    QStringList names;
    for (const auto& [name, bytes] : stored) {
        EXPECT_EQ(terminal.Read(u"\\In\\"_s + name), bytes) << name.toStdString();
        names.append(name);
    }
    EXPECT_EQ(terminal.Read(u"\\In\\sub\\data.txt"), "sub");
    EXPECT_THAT(ListFolderFiles(u"\\In\\*"), UnorderedElementsAreArray(names));
    EXPECT_FALSE(server.Holds(1));
}

TEST_F(Receiving, AnArchiveThatCannotBeUnpackedStaysBesideTheText) {
    WriteHostFile(server.Folder("goods.txt"), SampleBytes(20'000));
    const std::string_view makers[] = {
        R"(subprocess.run(["zip", "-q", "-P", "secret", "archive.zip", "goods.txt"], check=True))",
        "pack(zipfile.ZIP_LZMA)",
        "pack(zipfile.ZIP_BZIP2)",
        R"(whole = pack(zipfile.ZIP_DEFLATED)
open("archive.zip", "wb").write(whole[:-200]))",
        R"(open("archive.zip", "wb").write(b"no archive"))",
        // The disk fills up while the entry is written.
        "pack(zipfile.ZIP_STORED)",
    };
    for (size_t i = 0; i < std::size(makers); ++i) {
        server.Add(PythonMail(server, FormatA(R"(
import subprocess, zipfile

def pack(method):
    with zipfile.ZipFile("archive.zip", "w", method) as z:
        z.write("goods.txt")
    return open("archive.zip", "rb").read()

%s
m = EmailMessage()
m["Subject"] = "archive %d"
m.set_content("text %d")
m.add_attachment(open("archive.zip", "rb").read(), "application", "zip", filename="a%d.zip")
)",
                                              makers[i], i, i, i)));
        WriteHostFile(server.Folder(FormatA("a%d.zip", i)),
                      ReadHostFile(server.Folder("archive.zip")));
    }

    for (size_t i = 0; i < std::size(makers); ++i) {
        if (i + 1 == std::size(makers)) {
            platform::SetFileFault([](platform::FileOperation operation, const std::string& path) {
                return operation == platform::FileOperation::Write && path.ends_with("/goods.txt")
                           ? ERROR_DISK_FULL
                           : ERROR_SUCCESS;
            });
        }
        EXPECT_THAT(Receive(Format(u"archive %d", i)),
                    Optional(FieldsAre(true, Format(u"text %d", i), false)))
            << makers[i];
        EXPECT_EQ(errorText, u"Ошибка распаковки архива"_s);
        const QString archive = Format(u"\\In\\a%d.zip", i);
        EXPECT_TRUE(terminal.Read(archive) == ReadHostFile(server.Folder(FormatA("a%d.zip", i))))
            << makers[i];
        EXPECT_FALSE(terminal.Exists(u"\\In\\goods.txt")) << makers[i];
        EXPECT_FALSE(server.Holds(int(i) + 1));
    }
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
                    Found(u"Привет: 12 шт., склад номер один"_s + lineEnd + u"Расход: 3 шт."_s))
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

    EXPECT_THAT(Receive(u"Приход товара"_s), Found(u"folded"_s));
    EXPECT_THAT(Receive(u"Приход товара на склад номер двенадцать от поставщика"_s),
                Found(u"cut"_s));
}

TEST_F(Receiving, RefusalsAreExplained) {
    server.Add("X-Keep: yes\n" + TextMail("kept", "text"));
    EXPECT_THAT(Receive(u"kept"_s), Found(u"text"_s));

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

    EXPECT_THAT(Receive(u"quick"_s, {}, abortAt(u"Завершение"_s)), Found(u"text"_s));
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
