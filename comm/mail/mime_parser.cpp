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
/// Each line is compared with the boundaries of all open multiparts; no sender nests deeper.
constexpr size_t kMostMultiparts = 16;

bool IsSupported(const CMailHeaderList& headers) {
    const QString type = headers.Find(kContentType);
    return type.contains(u"text/plain", Qt::CaseInsensitive) ||
           type.contains(u"multipart/mixed", Qt::CaseInsensitive);
}

/// "type/subtype" without its parameters.
QString MediaType(const CMailHeaderList& headers) {
    const QString type = headers.Find(kContentType);
    return TrimW(QStringView(type).left(type.indexOf(u';')));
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
        return EndMessage();
    if (line.starts_with(".."))
        line.remove_prefix(1);

    const bool amongParts = m_state == State::Preamble || m_state == State::PartBody;
    if (amongParts && mayBeBoundary && TakeBoundary(line))
        return;
    if (m_state == State::MainHeaders || m_state == State::PartHeaders)
        TakeHeaderLine(line);
    else if (m_state == State::PartBody || m_state == State::Body)
        TakeContent(line, complete);
}

bool CMimeParser::TakeBoundary(std::string_view line) {
    // The longest boundary that starts the line, the innermost of equal ones: one boundary may
    // start with another.
    const Multipart* found = nullptr;
    for (const Multipart& multipart : m_multiparts) {
        if (line.starts_with(multipart.boundaryMarker) &&
            (!found || multipart.boundaryMarker.size() >= found->boundaryMarker.size()))
            found = &multipart;
    }
    if (!found)
        return false;

    // The multiparts inside it end with it. One whose parts never began has had what it holds
    // dropped as its preamble.
    const bool closing = line.substr(found->boundaryMarker.size()).starts_with("--");
    const auto inner = m_multiparts.begin() + (found - m_multiparts.data()) + 1;
    if ((closing && !found->hasBegun) ||
        std::any_of(inner, m_multiparts.end(),
                    [](const Multipart& each) { return !each.hasBegun; })) {
        m_state = State::Unsupported;
        return true;
    }
    m_multiparts.erase(inner, m_multiparts.end());
    m_multiparts.back().hasBegun = true;
    if (closing)
        m_multiparts.pop_back();
    EndPart(!closing               ? State::PartHeaders
            : m_multiparts.empty() ? State::Epilogue
                                   : State::Preamble);
    return true;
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
    if (m_state == State::MainHeaders)
        BeginMessageBody();
    else
        BeginPart();
    m_headers = {};
}

void CMimeParser::BeginMessageBody() {
    const QString boundary = m_headers.FindParameter(kContentType, u"boundary");
    // A multipart without a boundary cannot be cut into its parts: read as text, its files would
    // be lost.
    if (!IsSupported(m_headers) ||
        (boundary.isEmpty() && MediaType(m_headers).startsWith(u"multipart/", Qt::CaseInsensitive)))
        m_state = State::Unsupported;
    else if (boundary.isEmpty())
        m_state = State::Body;
    else
        BeginMultipart(boundary);
}

void CMimeParser::BeginPart() {
    if (m_isAttachment)
        return BeginAttachment();
    const QString type = MediaType(m_headers);
    if (!type.startsWith(u"multipart/", Qt::CaseInsensitive)) {
        m_state = IsSupported(m_headers) ? State::PartBody : State::Unsupported;
        return;
    }
    // Only a mixed one holds parts that can be read one after another; of an alternative or
    // related one, the text alone would be half of the message.
    const QString boundary = m_headers.FindParameter(kContentType, u"boundary");
    if (type.compare(u"multipart/mixed", Qt::CaseInsensitive) != 0 || boundary.isEmpty() ||
        m_multiparts.size() >= kMostMultiparts)
        m_state = State::Unsupported;
    else
        BeginMultipart(boundary);
}

void CMimeParser::BeginMultipart(const QString& boundary) {
    m_multiparts.push_back({"--" + WideToAnsi(boundary)});
    m_state = State::Preamble;
}

void CMimeParser::BeginAttachment() {
    m_state = State::PartBody;
    // A message is deleted once it is stored, so a file without a name would be lost.
    const QString name = AttachmentName(m_headers);
    if (name.isEmpty()) {
        m_state = State::CannotStore;
        return;
    }

    const QString stored = m_storedNames.Take(name);
    m_attachment = {JoinPath(m_folder, stored), stored};
    const auto old = platform::GetFileInfo(m_attachment.path);
    if ((old && old->isReadOnly && !old->isFolder &&
         platform::SetReadOnly(m_attachment.path, false) != ERROR_SUCCESS) ||
        m_file.Open(m_attachment.path) != ERROR_SUCCESS)
        m_state = State::CannotStore;
}

void CMimeParser::TakeContent(std::string_view line, bool complete) {
    if (m_encoding == Encoding::Base64) {
        // Its groups run across the lines, whose length is the sender's choice.
        std::string bytes;
        m_base64.Decode(line, bytes);
        if (m_isAttachment)
            Store(bytes);
        else
            m_message.text += m_textDecoder.Decode(bytes);
    } else if (!m_isAttachment) {
        // A character may be cut between two lines of quoted-printable; the decoder keeps its
        // start for the next one.
        m_message.text += m_textDecoder.Decode(Decode(std::string(line).append(kLineEnd)));
    } else {
        const bool softBreak = m_encoding == Encoding::QuotedPrintable && line.ends_with('=');
        if (std::exchange(m_owesLineEnd, complete && !softBreak))
            Store(kLineEnd);
        Store(Decode(line));
    }
}

void CMimeParser::EndPart(State next) {
    m_owesLineEnd = false;
    m_base64 = {};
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
        m_message.attachments.push_back(m_attachment);
}

void CMimeParser::EndMessage() {
    if (std::ranges::any_of(m_multiparts, [](const Multipart& each) { return !each.hasBegun; }))
        m_state = State::Unsupported;
    else
        EndPart(State::Done);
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
    return m_encoding == Encoding::QuotedPrintable ? QuotedPrintableDecode(text)
                                                   : std::string(text);
}

} // namespace ks
