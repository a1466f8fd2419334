#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace ks {

/// The parts of a URL as they are written: nothing is decoded.
struct UrlParts {
    /// The scheme is "https".
    bool secure = false;
    QString user;
    QString password;
    QString host;
    /// The scheme's own when none is written; 0 for an unknown scheme.
    uint16_t port = 0;
    QString path;
    /// With its "?".
    QString query;

    bool operator==(const UrlParts&) const = default;
};

/// Takes any text. User information without a ":" is the password.
[[nodiscard]] UrlParts SplitUrl(QStringView url);

/// The URL with "***" for its password, for logs and messages. A text without a scheme, such as a
/// mail address, stays as it is.
[[nodiscard]] QString MaskUrlPassword(QStringView url);

} // namespace ks
