#pragma once

#include "base/base64.h"
#include "comm/mail/mail_message.h"
#include "comm/mail/mime_codecs.h"
#include "comm/mail/stored_names.h"
#include "platform/files.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

/// Turns a message, as POP3 delivers it, into a text and files. It understands text/plain and
/// multipart/mixed, also a multipart/mixed inside another one, as list servers and gateways make
/// them: its attachments are stored and its text parts join the message text in order. Any other
/// multipart inside it is unsupported, and so is a multipart whose boundary never comes or that
/// holds no part: what it holds would be dropped as its preamble. It takes any bytes in any
/// pieces.
///
/// An attachment lands in the folder whatever its name says, and replaces a file of that name only
/// once it is complete and on the disk. A name that an earlier part of the same message took, in
/// any case, gets a number: the second "data.txt" is stored as "data (2).txt". One without a usable
/// name cannot be stored. Text is read in the charset that it names, if the program or the system
/// knows it, else as Windows-1251. Base64 is read across its lines, whatever their length, and any
/// character outside its alphabet is ignored.
class CMimeParser {
public:
    enum class State {
        MainHeaders,
        /// Before the first part of a multipart, or between two parts of the one around it.
        Preamble,
        PartHeaders,
        PartBody,
        /// Of a message without parts.
        Body,
        /// After the last part.
        Epilogue,
        // Nothing more is read in these three.
        Done,
        Unsupported,
        CannotStore,
    };

    explicit CMimeParser(QString folder) : m_folder(std::move(folder)) {}

    void Feed(std::string_view bytes);

    [[nodiscard]] State GetState() const { return m_state; }
    [[nodiscard]] bool HasEnded() const { return m_state >= State::Done; }
    /// The text and the attachments so far.
    [[nodiscard]] const MailMessage& GetMessage() const { return m_message; }

private:
    enum class Encoding { QuotedPrintable, Base64, Plain };

    /// One multipart: the message or a part of it.
    struct Multipart {
        std::string boundaryMarker;
        bool hasBegun = false;
    };

    void TakeLine(std::string_view line, bool complete);
    /// False for a line that is no boundary of an open multipart.
    bool TakeBoundary(std::string_view line);
    void TakeHeaderLine(std::string_view line);
    void BeginMessageBody();
    void BeginPart();
    void BeginMultipart(const QString& boundary);
    void BeginAttachment();
    void TakeContent(std::string_view line, bool complete);
    void EndPart(State next);
    void EndMessage();
    void Store(std::string_view bytes);
    [[nodiscard]] std::string Decode(std::string_view text) const;

    const QString m_folder;
    MailMessage m_message;
    State m_state = State::MainHeaders;
    /// Received, but not a whole line yet.
    std::string m_pending;
    /// The start of the pending line has been taken already.
    bool m_insideLine = false;
    /// The message's own first, the innermost last.
    std::vector<Multipart> m_multiparts;

    // Of the message, then of each part.
    CMailHeaderList m_headers;
    Encoding m_encoding = Encoding::Plain;
    bool m_isAttachment = false;
    CMailTextDecoder m_textDecoder;

    CStoredNames m_storedNames;
    /// Closed for an attachment that is skipped.
    platform::CAtomicFile m_file;
    MailAttachment m_attachment;
    /// Decoded bytes that wait to be written.
    std::string m_unwritten;
    CBase64Decoder m_base64;
    /// The last line end is written only with the next line: before a boundary it is not data.
    bool m_owesLineEnd = false;
};

} // namespace ks
