#include "comm/mail/mime_composer.h"

#include "base/code_pages.h"
#include "base/format.h"
#include "comm/mail/mime_codecs.h"
#include "platform/files.h"

#include <QDateTime>
#include <QLocale>

#include <cstdlib>

namespace ks {
namespace {

constexpr char kMailerName[] = "Kestrion Mail";
constexpr char kCommonHeaders[] =
    "Date: %s\r\nFrom: %s <%s>\r\nTo: %s\r\nSubject: %s\r\nX-Mailer: <%s>\r\nMIME-Version: 1.0\r\n";
constexpr char kPlainHeaders[] = "Content-type: text/plain; charset=windows-1251\r\n\r\n";
constexpr char kMultipartHeaders[] =
    "Content-Type: multipart/mixed; boundary=\"#BOUNDARY#\"\r\n\r\n"
    "\r\n--#BOUNDARY#\r\n"
    "Content-Type: text/plain; charset=windows-1251\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
constexpr char kAttachmentHeaders[] = "\r\n\r\n--#BOUNDARY#\r\n"
                                      "Content-Type: application/octet-stream; name=%s\r\n"
                                      "Content-Transfer-Encoding: base64\r\n"
                                      "Content-Disposition: attachment; filename=\"%s\"\r\n\r\n";
constexpr char kClosingBoundary[] = "\r\n--#BOUNDARY#--";

constexpr size_t kBlockSize = 256 * kBytesPerBase64Line;

std::string BuildHeaders(const MailMessage& message, const QDateTime& date) {
    QStringList to;
    for (const MailAddress& recipient : message.recipients)
        to.append(Format(u"%s<%s>", recipient.name, recipient.address));
    return FormatA(kCommonHeaders, FormatMailDate(date), message.from.name, message.from.address,
                   to.join(u','), EncodeWord(message.subject), kMailerName) +
           (message.attachments.empty() ? kPlainHeaders : kMultipartHeaders);
}

/// Servers disagree about a CR or LF that stands alone, so none is sent.
std::string WithNetworkLineEnds(std::string_view text) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            lines += text[i];
        else if (!text.substr(i).starts_with(kLineEnd))
            lines += kLineEnd;
    }
    return lines;
}

/// Doubles the dot that starts a line, which would otherwise be able to end the message.
std::string DotStuff(std::string_view lines) {
    std::string stuffed;
    for (const char byte : lines) {
        if (byte == '.' && (stuffed.empty() || stuffed.back() == '\n'))
            stuffed += '.';
        stuffed += byte;
    }
    return stuffed;
}

std::string BuildText(const MailMessage& message) {
    const std::string text = WithNetworkLineEnds(WideToAnsi(message.text));
    return DotStuff(message.attachments.empty() ? text : QuotedPrintableEncode(text));
}

bool WriteAttachment(const MailAttachment& attachment, const MailWriter& write) {
    platform::CFile file;
    const std::string name = EncodeWord(attachment.name);
    if (file.Open(attachment.path, platform::OpenMode::Read) != ERROR_SUCCESS ||
        !write(FormatA(kAttachmentHeaders, name, name)))
        return false;

    std::string block(kBlockSize, '\0');
    for (bool isLast = false; !isLast;) {
        size_t count = 0;
        if (file.Read(block, count) != ERROR_SUCCESS)
            return false;
        isLast = count < block.size();
        if (!write(Base64EncodeLines({block.data(), count}, isLast)))
            return false;
    }
    return true;
}

} // namespace

bool ComposeMessage(const MailMessage& message, const QDateTime& date, const MailWriter& write) {
    if (!write(BuildHeaders(message, date) + BuildText(message)))
        return false;
    for (const MailAttachment& attachment : message.attachments) {
        if (!WriteAttachment(attachment, write))
            return false;
    }
    return message.attachments.empty() || write(kClosingBoundary);
}

std::string FormatMailDate(const QDateTime& date) {
    const int minutesEast = date.offsetFromUtc() / 60;
    return FormatA("%s %c%02d%02d", QLocale::c().toString(date, u"ddd, dd MMM yy hh:mm:ss"),
                   minutesEast > 0 ? '+' : '-', std::abs(minutesEast) / 60,
                   std::abs(minutesEast) % 60);
}

} // namespace ks
