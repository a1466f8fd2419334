#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace ks {

struct MailAddress {
    QString address;
    QString name;

    bool operator==(const MailAddress&) const = default;
};

/// Cuts "Name <address>;address" at every ";". Nothing is trimmed, and an empty piece is a
/// recipient too. An empty text, or a piece with a ">" before its "<", gives no recipients at all.
[[nodiscard]] std::vector<MailAddress> ParseRecipients(QStringView text);

/// The headers of a message or of one of its parts.
class CMailHeaderList {
public:
    /// A line that starts with a blank or a tab continues the header before it; any other line
    /// without a ":" is ignored.
    void AddLine(QStringView line);

    /// The first header of that name, whatever its case, with its encoded words decoded over all
    /// its lines; empty when there is none.
    [[nodiscard]] QString Find(QStringView name) const;
    /// The value of "parameter=" in a header, as FindPlainParameter of mime_parameters.h reads it,
    /// with its encoded words decoded and its blanks trimmed; empty when there is none.
    [[nodiscard]] QString FindParameter(QStringView name, QStringView parameter) const;
    /// The value of "parameter*=" or of its numbered pieces, as FindExtendedParameter of
    /// mime_parameters.h reads it.
    [[nodiscard]] std::optional<QString> FindExtendedParameter(QStringView name,
                                                               QStringView parameter) const;

private:
    /// As it was received.
    [[nodiscard]] const QString* FindUndecoded(QStringView name) const;

    struct Header {
        QString name;
        QString value;
    };

    std::vector<Header> m_headers;
};

struct MailAttachment {
    QString path;
    /// What the file is called in the message; for a received one, the name that it was stored
    /// under in its folder.
    QString name;

    bool operator==(const MailAttachment&) const = default;
};

/// A message to send, or as it was received.
struct MailMessage {
    MailAddress from;
    std::vector<MailAddress> recipients;
    QString subject;
    QString text;
    std::vector<MailAttachment> attachments;
};

} // namespace ks
