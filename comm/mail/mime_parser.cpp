#include "comm/mail/mime_parser.h"

#include "base/base64.h"
#include "base/code_pages.h"
#include "base/format.h"
#include "base/paths.h"
#include "base/text.h"
#include "comm/mail/mime_codecs.h"

#include <algorithm>
#include <utility>

namespace ks {
namespace {

constexpr QStringView kContentType = u"content-type";
constexpr QStringView kContentDisposition = u"content-disposition";
constexpr QStringView kTransferEncoding = u"content-transfer-encoding";

/// Neither an attachment's unfinished line nor its unwritten bytes grow much past this.
constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kBase64Group = 4;

bool IsSupported(const CMailHeaderList& headers) {
    const QString type = headers.Find(kContentType);
    return type.contains(u"text/plain", Qt::CaseInsensitive) ||
           type.contains(u"multipart/mixed", Qt::CaseInsensitive);
}

/// The sender chooses a name, never a place. Empty when no name is left.
QString SafeFileName(const QString& name) {
    const QString last = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
    return last == u"." || last == u".." ? QString() : last;
}

/// The first usable name: the extended forms hold the names outside ASCII that the plain ones
/// beside them may only approximate, and the disposition is meant for the file.
QString AttachmentName(const CMailHeaderList& headers) {
    constexpr std::pair<QStringView, QStringView> kPlaces[] = {
        {kContentDisposition, u"filename"},
        {kContentType, u"name"},
    };
    for (const auto& [header, parameter] : kPlaces) {
        for (const QString& name :
             {headers.FindExtendedParameter(header, parameter).value_or(QString()),
              headers.FindParameter(header, parameter)}) {
            if (QString safe = SafeFileName(name); !safe.isEmpty())
                return safe;
        }
    }
    return {};
}

/// The name itself, or else the first of "data (2).txt", "data (3).txt"... that no earlier part of
/// the message has taken: the mapper of paths ignores case, so two parts would share a file.
QString FreeName(const QString& name, const QStringList& taken) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype stemLength = dot > 0 ? dot : name.size();
    QString free = name;
    for (int number = 2; taken.contains(free, Qt::CaseInsensitive); ++number)
        free = name.first(stemLength) + Format(u" (%d)", number) + name.mid(stemLength);
    return free;
}

/// The line ends that the decoding skips are allowed too.
bool IsBase64(std::string_view text) {
    return std::ranges::all_of(text, [](char character) {
        return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
               (character >= '0' && character <= '9') || character == '+' || character == '/' ||
               character == '\r' || character == '\n';
    });
}

/// How much of an unfinished line can be decoded without cutting its line end or an escape.
size_t SettledLength(std::string_view text) {
    const size_t length = text.size() - kLineEnd.size();
    return std::min(length, text.find('=', length - 2));
}

} // namespace

void CMimeParser::Feed(std::string_view bytes) {
    if (HasEnded())
        return;
    // What was pending has been searched before, but for a CR at its very end.
    size_t searchFrom = m_pending.empty() ? 0 : m_pending.size() - 1;
    m_pending += bytes;

    std::string_view rest = m_pending;
    while (!HasEnded()) {
        const size_t length = rest.find(kLineEnd, std::exchange(searchFrom, 0));
        if (length == std::string_view::npos)
            break;
        TakeLine(rest.substr(0, length), true);
        rest.remove_prefix(length + kLineEnd.size());
    }
    if (m_state == State::PartBody && m_isAttachment && rest.size() > kBlockSize) {
        const size_t length = SettledLength(rest);
        TakeLine(rest.substr(0, length), false);
        rest.remove_prefix(length);
    }
    m_pending.erase(0, m_pending.size() - rest.size());
}

void CMimeParser::TakeLine(std::string_view line, bool complete) {
    if (std::exchange(m_insideLine, !complete))
        return TakeContent(line, complete);
    // A line as long as a block may be taken in pieces, and is then data; so it is data whole too.
    const bool mayBeBoundary = complete && line.size() < kBlockSize;
    if (line == ".")
        return EndPart(State::Done);
    if (line.starts_with(".."))
        line.remove_prefix(1);

    const bool amongParts = m_state == State::Preamble || m_state == State::PartBody;
    if (amongParts && mayBeBoundary && line.starts_with(m_boundaryMarker)) {
        const bool closing = line.substr(m_boundaryMarker.size()).starts_with("--");
        EndPart(closing ? State::Epilogue : State::PartHeaders);
    } else if (m_state == State::MainHeaders || m_state == State::PartHeaders) {
        TakeHeaderLine(line);
    } else if (m_state == State::PartBody || m_state == State::Body) {
        TakeContent(line, complete);
    }
}

void CMimeParser::TakeHeaderLine(std::string_view line) {
    if (!line.empty())
        return m_headers.AddLine(AnsiToWide(line));

    const QString encoding = ToLowerW(m_headers.Find(kTransferEncoding));
    m_encoding = encoding == u"base64"             ? Encoding::Base64
                 : encoding == u"quoted-printable" ? Encoding::QuotedPrintable
                                                   : Encoding::Plain;
    m_isAttachment =
        m_state == State::PartHeaders &&
        m_headers.Find(kContentDisposition).contains(u"attachment", Qt::CaseInsensitive);
    m_textDecoder = CMailTextDecoder::Find(m_headers.FindParameter(kContentType, u"charset"),
                                           CMailTextDecoder::Input::Pieces)
                        .value_or(CMailTextDecoder());
    if (!m_isAttachment && !IsSupported(m_headers))
        m_state = State::Unsupported;
    else if (m_state == State::MainHeaders)
        BeginMessageBody();
    else
        BeginPartBody();
    m_headers = {};
}

void CMimeParser::BeginMessageBody() {
    const QString boundary = m_headers.FindParameter(kContentType, u"boundary");
    m_boundaryMarker = "--" + WideToAnsi(boundary);
    m_state = boundary.isEmpty() ? State::Body : State::Preamble;
}

void CMimeParser::BeginPartBody() {
    m_state = State::PartBody;
    if (!m_isAttachment)
        return;
    // A message is deleted once it is stored, so a file without a name would be lost.
    const QString name = AttachmentName(m_headers);
    if (name.isEmpty()) {
        m_state = State::CannotStore;
        return;
    }

    m_takenNames.append(FreeName(name, m_takenNames));
    m_filePath = JoinPath(m_folder, m_takenNames.back());
    const auto old = platform::GetFileInfo(m_filePath);
    if ((old && old->isReadOnly && !old->isFolder &&
         platform::SetReadOnly(m_filePath, false) != ERROR_SUCCESS) ||
        m_file.Open(m_filePath) != ERROR_SUCCESS)
        m_state = State::CannotStore;
}

void CMimeParser::TakeContent(std::string_view line, bool complete) {
    if (!m_isAttachment) {
        // A character may be cut between two lines of base64 or quoted-printable; the decoder
        // keeps its start for the next one.
        m_message.text += m_textDecoder.Decode(Decode(std::string(line).append(kLineEnd)));
    } else if (m_encoding == Encoding::Base64) {
        m_carry += line;
        const size_t length = m_carry.size() - m_carry.size() % kBase64Group;
        const std::string_view settled(m_carry.data(), length);
        // The decoding of a line ends at a character outside the alphabet, also when the line
        // comes in pieces.
        if (!m_base64LineEnded)
            Store(Decode(settled));
        m_base64LineEnded = !complete && (m_base64LineEnded || !IsBase64(settled));
        m_carry.erase(0, length);
    } else {
        const bool softBreak = m_encoding == Encoding::QuotedPrintable && line.ends_with('=');
        if (std::exchange(m_owesLineEnd, complete && !softBreak))
            Store(kLineEnd);
        Store(Decode(line));
    }
}

void CMimeParser::EndPart(State next) {
    Store(Decode(std::exchange(m_carry, {})));
    m_owesLineEnd = false;
    m_base64LineEnded = false;
    m_textDecoder = {};
    if (m_state == State::CannotStore)
        return;
    m_state = next;
    if (!m_file.IsOpen())
        return;

    if (m_file.Write(std::exchange(m_unwritten, {})) != ERROR_SUCCESS ||
        m_file.Commit() != ERROR_SUCCESS)
        m_state = State::CannotStore;
    else
        m_message.attachments.append(m_filePath);
}

void CMimeParser::Store(std::string_view bytes) {
    if (!m_file.IsOpen())
        return;
    m_unwritten += bytes;
    if (m_unwritten.size() < kBlockSize)
        return;
    if (m_file.Write(m_unwritten) != ERROR_SUCCESS)
        m_state = State::CannotStore;
    m_unwritten.clear();
}

std::string CMimeParser::Decode(std::string_view text) const {
    switch (m_encoding) {
    case Encoding::QuotedPrintable: return QuotedPrintableDecode(text);
    case Encoding::Base64: return Base64Decode(text);
    case Encoding::Plain: break;
    }
    return std::string(text);
}

} // namespace ks
