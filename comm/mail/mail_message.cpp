#include "comm/mail/mail_message.h"

#include "base/text.h"
#include "comm/mail/mime_codecs.h"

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
        // A long value may begin only on its second line.
        QString& value = m_headers.back().value;
        value += DecodeEncodedWords(value.isEmpty() ? TrimLeftW(line) : line);
    } else if (const qsizetype colon = line.indexOf(u':'); colon >= 0) {
        m_headers.push_back(
            {TrimW(line.first(colon)), DecodeEncodedWords(TrimW(line.mid(colon + 1)))});
    }
}

QString CMailHeaderList::Find(QStringView name) const {
    for (const Header& header : m_headers) {
        if (header.name.compare(name, Qt::CaseInsensitive) == 0)
            return header.value;
    }
    return {};
}

QString CMailHeaderList::FindParameter(QStringView name, QStringView parameter) const {
    const QString value = Find(name);
    const QString key = parameter.toString() + u'=';
    const qsizetype start = value.indexOf(key, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const QStringView rest = QStringView(value).mid(start + key.size());
    return TrimW(TrimW(TrimW(rest.left(rest.indexOf(u';'))), u"\""));
}

} // namespace ks
