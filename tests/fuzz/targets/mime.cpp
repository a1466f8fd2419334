#include "comm/mail/mime_codecs.h"
#include "comm/mail/mime_parser.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/fuzz/targets/target.h"
#include "tests/support/terminal_folder.h"

#include <tuple>

namespace ks::test::fuzz {
namespace {

/// The first of these stands for more characters than the parser keeps of an attachment's line.
constexpr char kLongRun = '\1';
constexpr size_t kLongRunLength = 66'000;

/// All that came of the message.
auto Receive(std::string_view message, size_t pieceSize) {
    const QString folder = u"\\Mail\\In"_s;
    const TerminalFolder terminal;
    Require(platform::CreateFolders(folder) == ERROR_SUCCESS, "the folder is made");
    CMimeParser parser(folder);
    for (size_t at = 0; at < message.size(); at += pieceSize)
        parser.Feed(message.substr(at, pieceSize));
    RequireFilesOnlyIn({folder});

    Inputs files;
    for (const MailAttachment& attachment : parser.GetMessage().attachments)
        files.push_back(terminal.Read(attachment.path));
    return std::tuple(parser.GetState(), parser.GetMessage().text, files);
}

void Run(std::string_view input) {
    const size_t pieceSize = 1 + TakeOptions(input);
    std::string message(input);
    const size_t run = message.find(kLongRun);
    if (run != std::string::npos)
        message.replace(run, 1, kLongRunLength, 'A');
    Require(Receive(message, pieceSize) == Receive(message, message.size()),
            "the pieces in which a message arrives make no difference");
    (void)ParseRecipients(DecodeEncodedWords(QString::fromLatin1(input.data(), std::ssize(input))));
}

std::string WithAttachment(const std::string& encoding, const std::string& content) {
    return "\x40"
           "Content-Type: multipart/mixed;\r\n\tboundary=\"b\"\r\n\r\nPreamble\r\n"
           "--b\r\nContent-Type: text/plain\r\n\r\nText\r\n"
           "--b\r\nContent-Disposition: attachment; filename=\"..\\=?windows-1251?B?4A==?=.txt\""
           "\r\nContent-Transfer-Encoding: " +
           encoding + "\r\n\r\n" + content + "\r\n--b--\r\n.\r\n";
}

Inputs Seeds() {
    return {
        "\2To: A <a@b>;c@d\r\nSubject: =?windows-1251?Q?=E0_b?=\r\nContent-Type: text/plain\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n\r\n=C0=\r\n..b\r\n.\r\n",
        WithAttachment("base64", "YWJjZ\r\nGVmZw=="),
        WithAttachment("8bit", "one\r\n..two"),
        WithAttachment("quoted-printable", "=41\1=42=\r\nend"),
        "\x40"
        "Content-Type: multipart/mixed; boundary=o\r\n\r\n--o\r\n"
        "Content-Type: multipart/mixed; boundary=i\r\n\r\n--i\r\nContent-Type: text/plain\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n0J/R \r\ngNC4\t\r\n--i--\r\n--o--\r\n.\r\n",
    };
}

} // namespace

const Target kMime{"mime", Run, Seeds};

} // namespace ks::test::fuzz
