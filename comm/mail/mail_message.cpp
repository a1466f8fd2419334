#include "comm/mail/mail_message.h"

#include "base/text.h"
#include "comm/mail/mime_codecs.h"
#include "comm/mail/mime_parameters.h"

namespace ks {

std::vector<MailAddress> ParseRecipients(QStringView text) {
    if (text.isEmpty())
        return {};
    std::vector<MailAddress> recipients;
    for (const QStringView piece : text.split(u';')) {
        const qsizetype open = piece.indexOf(u'<');
        const qsizetype close = piece.indexOf(u'>');
        if (open < 0)
            recipients.push_back({piece.toString(), {}});
        else if (close >= 0 && close < open)
            return {};
        else
            recipients.push_back(
                {piece.left(close).mid(open + 1).toString(), piece.first(open).toString()});
    }
    return recipients;
}

void CMailHeaderList::AddLine(QStringView line) {
    if (line.startsWith(u' ') || line.startsWith(u'\t')) {
        if (m_headers.empty())
            return;
        // A long value may begin only on its second line. The words are decoded only once the
        // value is whole, since the blanks between two of them are no part of the text.
        QString& value = m_headers.back().value;
        value += value.isEmpty() ? TrimLeftW(line) : line;
    } else if (const qsizetype colon = line.indexOf(u':'); colon >= 0) {
        m_headers.push_back({TrimW(line.first(colon)), TrimW(line.mid(colon + 1))});
    }
}

const QString* CMailHeaderList::FindUndecoded(QStringView name) const {
    for (const Header& header : m_headers) {
        if (header.name.compare(name, Qt::CaseInsensitive) == 0)
            return &header.value;
    }
    return nullptr;
}

QString CMailHeaderList::Find(QStringView name) const {
    const QString* value = FindUndecoded(name);
    return value ? DecodeEncodedWords(*value) : QString();
}

QString CMailHeaderList::FindParameter(QStringView name, QStringView parameter) const {
    // A ";" or a quote that an encoded word holds belongs to the value.
    const QString* value = FindUndecoded(name);
    const std::optional<QString> found =
        value ? FindPlainParameter(*value, parameter) : std::nullopt;
    return found ? TrimW(DecodeEncodedWords(*found)) : QString();
}

std::optional<QString> CMailHeaderList::FindExtendedParameter(QStringView name,
                                                              QStringView parameter) const {
    // Its escapes are ASCII, and no encoded word may stand in for them.
    const QString* value = FindUndecoded(name);
    return value ? ks::FindExtendedParameter(*value, parameter) : std::nullopt;
}

} // namespace ks
