#include "comm/net/net_share_connections.h"

#include "platform/shares.h"
#include "platform/terminal.h"

namespace ks {
namespace {

/// "\\server\share" of a path on it; a path that stops earlier stays whole.
QString ShareOf(QStringView path) {
    const QString uniform = path.toString().replace(u'/', u'\\');
    const qsizetype serverEnd = uniform.indexOf(u'\\', 2);
    return serverEnd < 0 ? uniform : uniform.left(uniform.indexOf(u'\\', serverEnd + 1));
}

} // namespace

CNetShareConnections::~CNetShareConnections() {
    for (const QString& share : std::as_const(m_shares))
        platform::ShareService().Disconnect(share);
}

Result CNetShareConnections::Connect(QStringView path, QStringView user, QStringView password) {
    if (!platform::IsSharePath(path))
        return RESULT_OK;
    const QString share = ShareOf(path);
    if (m_shares.contains(share))
        return RESULT_OK;
    if (const SystemError error = platform::ShareService().Connect(share, user, password))
        return error;
    m_shares.append(share);
    return RESULT_OK;
}

} // namespace ks
