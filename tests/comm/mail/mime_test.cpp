#include "base/base64.h"
#include "comm/mail/mime_codecs.h"
#include "comm/mail/mime_composer.h"
#include "comm/mail/mime_parser.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

#include <QDateTime>

namespace ks::test {
namespace {

using namespace testing;
using State = CMimeParser::State;

std::string Part(std::string_view headers, std::string_view body) {
    return "--b\r\n" + std::string(headers) + "\r\n\r\n" + std::string(body) + "\r\n";
}

std::string Attachment(std::string_view name, std::string_view encoding, std::string_view body) {
    return Part("Content-Transfer-Encoding: " + std::string(encoding) +
                    "\r\nContent-Disposition: ATTACHMENT;\r\n FileName=\"" + std::string(name) +
                    "\"; size=1",
                body);
}

std::string Multipart(const std::string& parts) {
    return "Content-Type: multipart/mixed;\r\n boundary=\"b\"\r\n\r\nignored\r\n" + parts +
           "--b--\r\nignored\r\n.\r\n";
}

class Mime : public Test {
protected:
    Mime() { terminal.Write(u"\\In\\old.txt", "old"); }

    State Parse(std::string_view bytes, size_t pieceSize = 4096) {
        CMimeParser parser(u"\\In"_s);
        for (size_t start = 0; start < bytes.size(); start += pieceSize)
            parser.Feed(bytes.substr(start, pieceSize));
        message = parser.GetMessage();
        return parser.GetState();
    }

    /// A message of one attachment, given its part's headers, is stored under `name`.
    void ExpectStoredUnder(const std::string& headers, const QString& name) {
        ASSERT_EQ(Parse(Multipart(Part(headers, "data"))), State::Done) << headers;
        EXPECT_THAT(message.attachments, ElementsAre(MailAttachment{u"\\In\\"_s + name, name}))
            << headers;
    }

    TerminalFolder terminal;
    MailMessage message;
};

TEST(Recipients, AreCutAtSemicolonsAndNeverTrimmed) {
    EXPECT_THAT(ParseRecipients(u"Ivan <i@x> rest; b@x;<open;"),
                ElementsAre(MailAddress{u"i@x"_s, u"Ivan "_s}, MailAddress{u" b@x"_s},
                            MailAddress{u"open"_s}, MailAddress{}));
    EXPECT_THAT(ParseRecipients(u"a@x;>b<"), IsEmpty());
    EXPECT_THAT(ParseRecipients(u""), IsEmpty());
}

TEST(MimeCodecs, EncodedWordsAreJoinedAndDecodedUpToTheFirstForeignOne) {
    const std::pair<QStringView, QString> cases[] = {
        {u"Re: =?windows-1251?B?0uXx8g==?= =?WINDOWS1251?q?=DFa?=!", u"Re: ТестЯa!"_s},
        {u"=?utf-8?B?0J/RgNC4?=\t =?UTF8?b?0YXQvtC0?= =?utf-8?Q?_=D1=82=D0=BE?= x_y",
         u"Приход то x_y"_s},
        // A character cut between two words, and a change of charset between two others.
        {u"=?utf-8?B?0J/R?= =?utf-8?B?gA==?= =?windows-1251?Q?=DF?= and =?utf-8?B?0K8=?=",
         u"ПрЯ and Я"_s},
        {u"=?windows-1251?Q?=DF?= =?x-unknown?B?8Q==?= =?windows-1251?Q?=DF?=",
         u"Я =?x-unknown?B?8Q==?= =?windows-1251?Q?=DF?="_s},
        {u"=?koi8-r//IGNORE?B?8Q==?=", u"=?koi8-r//IGNORE?B?8Q==?="_s},
        // Charsets that the system converts, a character cut between two words of one of them.
        {u"=?KOI8-R?B?8NLJ18XU?=, =?iso-8859-5?Q?=C1=DA=DB=D0=D4?= =?IBM866?B?juHioOKuqg==?=",
         u"Привет, СкладОстаток"_s},
        {u"=?utf-16be?B?BA==?= =?UTF-16BE?B?HwRA?=", u"Пр"_s},
        {u"a =?windows-1251?B?0uXx", u"a =?windows-1251?B?0uXx"_s},
    };
    for (const auto& [value, decoded] : cases)
        EXPECT_EQ(DecodeEncodedWords(value), decoded);
}

TEST(MimeCodecs, LinesStayWithinTheirLimit) {
    const std::string line(76, 'A');
    EXPECT_EQ(Base64EncodeLines(std::string(57, '\0'), true), line + "\r\n\r\n");
    EXPECT_EQ(Base64EncodeLines(std::string(58, '\0'), true), line + "\r\nAA==\r\n");

    EXPECT_EQ(QuotedPrintableEncode(line + " =\xDF \r\nb"),
              line.substr(1) + "=\r\nA =3D=DF=20\r\nb");
    const std::string bytes = SampleBytes(10'000);
    EXPECT_EQ(QuotedPrintableDecode(QuotedPrintableEncode(bytes)), bytes);
    EXPECT_EQ(QuotedPrintableDecode("=Df=x=df=4"), "\xDFxdf");
}

TEST(MimeComposer, APlainMessageHasItsFixedHeadersAndNoLineThatCouldEndIt) {
    const auto at = [](int offset) {
        return QDateTime({2009, 1, 5}, {7, 8, 9}, Qt::OffsetFromUTC, offset * 60);
    };
    std::string wire;
    ASSERT_TRUE(ComposeMessage({.from = {u"t@x"_s, u"TSD"_s},
                                .recipients = ParseRecipients(u"Ivan <i@x>;b@x"),
                                .subject = u"Тест"_s,
                                .text = u".a\n.\r.\r\n.b."_s},
                               at(180), [&](std::string_view bytes) {
                                   wire += bytes;
                                   return true;
                               }));
    EXPECT_EQ(wire, "Date: Mon, 05 Jan 09 07:08:09 +0300\r\nFrom: TSD <t@x>\r\n"
                    "To: Ivan <i@x>,<b@x>\r\nSubject: =?windows-1251?B?0uXx8g==?=\r\n"
                    "X-Mailer: <Kestrion Mail>\r\nMIME-Version: 1.0\r\n"
                    "Content-type: text/plain; charset=windows-1251\r\n\r\n"
                    "..a\r\n..\r\n..\r\n..b.");
    EXPECT_THAT(FormatMailDate(at(0)), EndsWith(" -0000"));
    EXPECT_THAT(FormatMailDate(at(-210)), EndsWith(" -0330"));
}

TEST_F(Mime, PartsAreDecodedHoweverTheBytesArrive) {
    const std::string mail =
        Multipart("--b\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: Quoted-Printable"
                  "\r\n\r\n=DF=\r\n=FF\r\n..\r\n" +
                  Attachment("=?windows-1251?B?3w==?=.bin", "base64", "MTIzN\r\nDU2\r\nNw==") +
                  Attachment("plain.txt", "8bit", "a=41\r\n\r\n..bcdef\r\n") +
                  Attachment("quoted.txt", "quoted-printable", "a=41=\r\nb\r\nc=3D"));
    for (const size_t pieceSize : {1, 7, 4096}) {
        ASSERT_EQ(Parse(mail, pieceSize), State::Done);
        EXPECT_EQ(message.text, u"Яя\r\n.\r\n"_s);
        EXPECT_EQ(message.attachments.size(), 3u);
        EXPECT_EQ(terminal.Read(u"\\In\\Я.bin"), "1234567");
        EXPECT_EQ(terminal.Read(u"\\In\\plain.txt"), "a=41\r\n\r\n.bcdef\r\n");
        EXPECT_EQ(terminal.Read(u"\\In\\quoted.txt"), "aAb\r\nc=");
    }
}

TEST_F(Mime, AttachmentsWithoutLineBreaksAreStoredWhole) {
    const std::string bytes = SampleBytes(200'000);
    const std::string quoted = QByteArray::fromStdString(bytes).toHex('=').toUpper().toStdString();
    const std::string dots(200'000, '.');
    ASSERT_EQ(Parse(Multipart(Attachment("1", "base64", Base64Encode(bytes)) +
                              Attachment("2", "quoted-printable", '=' + quoted) +
                              Attachment("3", "binary", '.' + dots))),
              State::Done);
    EXPECT_TRUE(terminal.Read(u"\\In\\1") == bytes);
    EXPECT_TRUE(terminal.Read(u"\\In\\2") == bytes);
    EXPECT_TRUE(terminal.Read(u"\\In\\3") == dots);
}

TEST_F(Mime, ALongLineOfBase64IsReadAlikeHoweverItArrives) {
    const std::string bytes = SampleBytes(3000);
    // A character outside the alphabet is ignored, wherever the line is cut.
    const std::string mail = Multipart(Attachment(
        "1", "base64", Base64Encode(bytes) + " !\t" + std::string(200'000, 'A') + "\r\nQUJD"));
    for (const size_t pieceSize : {size_t{4096}, mail.size()}) {
        ASSERT_EQ(Parse(mail, pieceSize), State::Done);
        EXPECT_TRUE(terminal.Read(u"\\In\\1") == bytes + std::string(150'000, '\0') + "ABC")
            << pieceSize;
    }
}

TEST_F(Mime, ASenderCannotChooseThePlaceOfAFile) {
    std::string parts;
    // In quotes a backslash is escaped by another.
    for (const char* name : {"..\\\\..\\\\x", "=?windows-1251?Q?..=2FKS=2FConfig?="})
        parts += Attachment(name, "7bit", "data");
    parts += Part("Content-Disposition: attachment; filename*=utf-8''..%2F..%2F%D0%AF", "data");
    ASSERT_EQ(Parse(Multipart(parts)), State::Done);
    EXPECT_THAT(message.attachments, ElementsAre(Field(&MailAttachment::path, u"\\In\\x"_s),
                                                 Field(&MailAttachment::path, u"\\In\\Config"_s),
                                                 Field(&MailAttachment::path, u"\\In\\Я"_s)));
    EXPECT_EQ(platform::FindFiles(u"\\In\\*").size(), 4u);
    EXPECT_EQ(message.text, u""_s);
}

TEST_F(Mime, AnAttachmentWithoutAUsableNameCannotBeStored) {
    const std::string namings[] = {
        "",
        "filename=\"..\"",
        "filename=.; name=a\\",
        "filename*=x-unknown''%F0.txt",
        "filename*=shift_jis''%FF.txt",
        "filename*=utf-8''%D0%9",
    };
    for (const std::string& naming : namings) {
        EXPECT_EQ(Parse(Multipart(Part("Content-Disposition: attachment; " + naming, "data") +
                                  Attachment("later.txt", "7bit", "data"))),
                  State::CannotStore)
            << naming;
        EXPECT_THAT(message.attachments, IsEmpty());
        EXPECT_EQ(platform::FindFiles(u"\\In\\*").size(), 1u);
    }
}

TEST_F(Mime, ANameOutsideAsciiIsTakenFromItsExtendedForm) {
    const struct {
        std::string headers;
        QString name;
    } cases[] = {
        {"Content-Disposition: attachment;\r\n"
         " filename*=UTF-8''%D0%9F%D1%80%D0%B8%D1%85%D0%BE%D0%B4.txt",
         u"Приход.txt"_s},
        {"Content-Disposition: attachment; filename*=windows-1251'ru'%CF%f0%E8%F5%EE%E4.txt",
         u"Приход.txt"_s},
        // Pieces in any order, a character cut between two of them, and a piece in quotes.
        {"Content-Disposition: attachment; filename*1*=%80%D0%B8;\r\n filename*0*=utf-8''%D0%9F%D1;"
         "\r\n filename*2=\"; \\\"1\\\".txt\"",
         u"При; \"1\".txt"_s},
        {"Content-Disposition: attachment; filename=\"Prihod.txt\"; filename*=utf-8''%D0%AF",
         u"Я"_s},
        {"Content-Disposition: attachment; filename*=''a%20b.txt", u"a b.txt"_s},
        {"Content-Disposition: attachment; filename*=us-ascii'en'a%20c.txt", u"a c.txt"_s},
        // What cannot be read whole gives way to a plain name.
        {"Content-Disposition: attachment; filename*=utf-8''%G0; filename=plain1", u"plain1"_s},
        {"Content-Disposition: attachment; filename*=utf-8'%D0%AF; filename=plain2", u"plain2"_s},
        {"Content-Disposition: attachment; filename*0*=utf-8''a; filename*2*=c; filename=plain3",
         u"plain3"_s},
        {"Content-Disposition: attachment; filename*0*=utf-8''a; filename*0*=b; filename=plain4",
         u"plain4"_s},
        {"Content-Disposition: attachment; filename*=utf-8''%D0; filename=plain5", u"plain5"_s},
        // The type names a file only when the disposition does not.
        {"Content-Type: text/plain; charset=UTF-8;\r\n "
         "name=\"=?UTF-8?B?0J/RgNC40YXQvtC0LnR4dA==?=\""
         "\r\nContent-Disposition: attachment",
         u"Приход.txt"_s},
        {"Content-Type: text/plain; name*=utf-8''%D0%AF.txt\r\nContent-Disposition: attachment",
         u"Я.txt"_s},
        {"Content-Type: text/plain; name=type.txt\r\nContent-Disposition: attachment; "
         "filename=disposition.txt",
         u"disposition.txt"_s},
    };
    for (const auto& [headers, name] : cases) {
        ExpectStoredUnder(headers, name);
        EXPECT_EQ(terminal.Read(u"\\In\\"_s + name), "data");
    }
}

TEST_F(Mime, AQuotedNameKeepsItsSemicolonsAndEscapes) {
    const std::pair<std::string, QString> cases[] = {
        {"filename=\"report; march.txt\"; size=10", u"report; march.txt"_s},
        {"filename=\"a \\\"b\\\" c;.txt\"", u"a \"b\" c;.txt"_s},
        {"filename=\"report;\r\n march.txt\"", u"report; march.txt"_s},
        {"filename=\"=?utf-8?B?0J/RgNC40YXQvtC0OyDQr9C90LLQsNGA0YwudHh0?=\"",
         u"Приход; Январь.txt"_s},
        // Decoded only once it is cut out.
        {"filename==?utf-8?Q?a=3Bb.txt?=", u"a;b.txt"_s},
        {"filename=plain.txt; size=10", u"plain.txt"_s},
        // A ";" left out.
        {"size=10 filename=\"legacy.txt\"", u"legacy.txt"_s},
        {"filename=\"unclosed; a.txt", u"unclosed; a.txt"_s},
    };
    for (const auto& [naming, name] : cases)
        ExpectStoredUnder("Content-Disposition: attachment; " + naming, name);
}

TEST_F(Mime, PartsOfOneNameAreNumberedInTheirOrder) {
    std::string parts;
    const char* names[] = {"data.txt", "data.txt", "DATA.TXT", "old.txt", "a.tar.gz",
                           "a.tar.gz", ".profile", ".profile", "README",  "README"};
    for (int number = 0; const char* name : names)
        parts += Attachment(name, "7bit", std::to_string(number++));
    ASSERT_EQ(Parse(Multipart(parts)), State::Done);

    const QString stored[] = {
        u"data.txt"_s,     u"data (2).txt"_s, u"DATA (3).TXT"_s, u"old.txt"_s, u"a.tar.gz"_s,
        u"a.tar (2).gz"_s, u".profile"_s,     u".profile (2)"_s, u"README"_s,  u"README (2)"_s};
    ASSERT_EQ(message.attachments.size(), std::size(stored));
    for (size_t i = 0; i < std::size(stored); ++i) {
        EXPECT_EQ(message.attachments[i], (MailAttachment{u"\\In\\"_s + stored[i], stored[i]}));
        EXPECT_EQ(terminal.Read(message.attachments[i].path), std::to_string(i));
    }
    EXPECT_EQ(platform::FindFiles(u"\\In\\*").size(), std::size(stored));
}

TEST_F(Mime, TextIsReadInItsCharsetAndAnUnknownOneAsBefore) {
    // The lines of both encodings end inside a character.
    const std::string mail =
        Multipart(Part("Content-Type: text/plain; charset=\"UTF-8\"\r\n"
                       "Content-Transfer-Encoding: quoted-printable",
                       "=D0=9F=D1=\r\n=80=D0=B8=D1=85=D0=BE=D0=B4") +
                  Part("Content-Type: text/plain; charset=utf-8; format=flowed\r\n"
                       "Content-Transfer-Encoding: base64",
                       "0J/R\r\ngNC4\r\n0YXQvtC0") +
                  Part("Content-Type: text/plain; charset=koi8-r", "\xF0\xD2\xC9") +
                  Part("Content-Type: text/plain; charset=UTF-16LE\r\n"
                       "Content-Transfer-Encoding: base64",
                       "HwRABA0ACgA=") +
                  Part("Content-Type: text/plain; charset=x-unknown", "\xCF\xF0") +
                  Part("Content-Type: text/plain; charset=US-ASCII", "\xCF\xF0") +
                  Part("Content-Type: text/plain; charset=ANSI_X3.4-1968", "\xCF\xF0"));
    for (const size_t pieceSize : {1, 7, 4096}) {
        ASSERT_EQ(Parse(mail, pieceSize), State::Done);
        EXPECT_EQ(message.text, u"Приход\r\nПриходПри\r\nПр\r\nПр\r\nПр\r\nПр\r\n"_s);
    }
    EXPECT_EQ(Parse("Content-Type: text/plain; charset=utf-8\r\n\r\nПриход\r\n.\r\n"), State::Done);
    EXPECT_EQ(message.text, u"Приход\r\n"_s);
}

TEST_F(Mime, AnOldFileIsReplacedOnlyByACompleteAttachment) {
    ASSERT_EQ(platform::SetReadOnly(u"\\In\\old.txt", true), ERROR_SUCCESS);
    const std::string mail = Multipart(Attachment("OLD.TXT", "7bit", "new"));
    EXPECT_EQ(Parse(mail.substr(0, mail.find("--b--"))), State::PartBody);
    EXPECT_EQ(terminal.Read(u"\\In\\old.txt"), "old");
    EXPECT_EQ(Parse(mail), State::Done);
    EXPECT_EQ(terminal.Read(u"\\In\\old.txt"), "new");
    EXPECT_EQ(platform::FindFiles(u"\\In\\*").size(), 1u);
}

TEST_F(Mime, OnlyPlainTextAndMixedPartsAreUnderstood) {
    EXPECT_EQ(Parse("Content-Type: text/html\r\n\r\n.\r\n"), State::Unsupported);
    EXPECT_EQ(Parse("Subject: no type\r\n\r\n.\r\n"), State::Unsupported);
    EXPECT_EQ(Parse(Multipart("--b\r\nContent-Type: image/png\r\n\r\n")), State::Unsupported);
    EXPECT_EQ(Parse("content-type: TEXT/PLAIN\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                    "0uXx8g==\r\n.\r\nmore\r\n"),
              State::Done);
    EXPECT_EQ(message.text, u"Тест"_s);
}

} // namespace
} // namespace ks::test
