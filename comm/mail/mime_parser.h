#pragma once

#include "comm/mail/mail_message.h"
#include "comm/mail/mime_codecs.h"
#include "platform/files.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace ks {

/// Turns a message, as POP3 delivers it, into a text and files. It understands text/plain and
/// multipart/mixed, and takes any bytes in any pieces.
///
/// An attachment lands in the folder whatever its name says, and replaces a file of that name only
/// once it is complete and on the disk. A name that an earlier part of the same message took, in
/// any case, gets a number: the second "data.txt" is stored as "data (2).txt". One without a usable
/// name cannot be stored. Text is read in the charset that it names, if the program or the system
/// knows it, else as Windows-1251.
class CMimeParser {
public:
    enum class State {
        MainHeaders,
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

    void TakeLine(std::string_view line, bool complete);
    void TakeHeaderLine(std::string_view line);
    void BeginMessageBody();
    void BeginPartBody();
    void TakeContent(std::string_view line, bool complete);
    void EndPart(State next);
    void Store(std::string_view bytes);
    [[nodiscard]] std::string Decode(std::string_view text) const;

    const QString m_folder;
    MailMessage m_message;
    State m_state = State::MainHeaders;
    /// Received, but not a whole line yet.
    std::string m_pending;
    /// The start of the pending line has been taken already.
    bool m_insideLine = false;
    std::string m_boundaryMarker;

    // Of the message, then of each part.
    CMailHeaderList m_headers;
    Encoding m_encoding = Encoding::Plain;
    bool m_isAttachment = false;
    CMailTextDecoder m_textDecoder;

    /// The file names of the attachments so far, in order.
    QStringList m_takenNames;
    /// Closed for an attachment that is skipped.
    platform::CAtomicFile m_file;
    QString m_filePath;
    /// Decoded bytes that wait to be written.
    std::string m_unwritten;
    /// Base64 characters short of a group.
    std::string m_carry;
    /// The rest of the line that is coming in pieces is not decoded.
    bool m_base64LineEnded = false;
    /// The last line end is written only with the next line: before a boundary it is not data.
    bool m_owesLineEnd = false;
};

} // namespace ks
