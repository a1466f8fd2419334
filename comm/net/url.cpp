#include "comm/net/url.h"

#include "base/numbers.h"

#include <algorithm>

namespace ks {
namespace {

constexpr QStringView kSchemeEnd = u"://";

struct Scheme {
    QStringView name;
    uint16_t port;
    bool secure;
};

constexpr Scheme kSchemes[] = {{u"http", 80, false}, {u"https", 443, true}, {u"ftp", 21, false}};

/// The URL cut at its first two joints; every view points into it.
struct UrlPieces {
    QStringView scheme;
    QStringView user;
    QStringView password;
    /// From the host on.
    QStringView rest;
};

/// The text before the path or the query.
QStringView AuthorityOf(QStringView text) {
    const auto end = std::ranges::find_if(text, [](QChar c) { return c == u'/' || c == u'?'; });
    return {text.begin(), end};
}

bool IsNumber(QStringView text) {
    return !text.isEmpty() &&
           std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// The position of the "@" that ends the user information, or -1.
qsizetype FindUserEnd(QStringView text) {
    const QStringView authority = AuthorityOf(text);
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0)
        return at;
    // What looks like a port but is no number begins a password that holds a "/" or a "?".
    const qsizetype colon = authority.indexOf(u':');
    return colon > 0 && !IsNumber(authority.mid(colon + 1)) ? text.indexOf(u'@') : -1;
}

UrlPieces CutUrl(QStringView url) {
    UrlPieces pieces{.rest = url};
    if (const qsizetype end = url.indexOf(kSchemeEnd); end > 0 && end < AuthorityOf(url).size()) {
        pieces.scheme = url.first(end);
        pieces.rest = url.mid(end + kSchemeEnd.size());
    }
    if (const qsizetype at = FindUserEnd(pieces.rest); at > 0) {
        pieces.password = pieces.rest.first(at);
        pieces.rest = pieces.rest.mid(at + 1);
        if (const qsizetype colon = pieces.password.indexOf(u':'); colon > 0) {
            pieces.user = pieces.password.first(colon);
            pieces.password = pieces.password.mid(colon + 1);
        }
    }
    return pieces;
}

} // namespace

UrlParts SplitUrl(QStringView url) {
    const UrlPieces pieces = CutUrl(url);
    UrlParts parts{.user = pieces.user.toString(), .password = pieces.password.toString()};
    for (const Scheme& scheme : kSchemes) {
        if (pieces.scheme.compare(scheme.name, Qt::CaseInsensitive) == 0) {
            parts.port = scheme.port;
            parts.secure = scheme.secure;
        }
    }

    const QStringView authority = AuthorityOf(pieces.rest);
    const qsizetype colon = authority.indexOf(u':');
    parts.host = authority.left(colon).toString();
    if (colon >= 0)
        parts.port = static_cast<uint16_t>(ParseInt32(authority.mid(colon + 1)));

    const QStringView object = pieces.rest.mid(authority.size());
    parts.path = object.left(object.indexOf(u'?')).toString();
    parts.query = object.mid(parts.path.size()).toString();
    return parts;
}

QString MaskUrlPassword(QStringView url) {
    const UrlPieces pieces = CutUrl(url);
    const QStringView password = pieces.password;
    if (pieces.scheme.isEmpty() || password.isEmpty())
        return url.toString();
    return url.toString().replace(password.data() - url.data(), password.size(),
                                  QStringLiteral("***"));
}

} // namespace ks
