#pragma once

#include "base/result.h"

#include <QStringList>
#include <QStringView>

namespace ks {

/// The network shares that one piece of work has logged in to. They are released with the object,
/// and the credentials are stored nowhere.
class CNetShareConnections {
public:
    CNetShareConnections() = default;
    CNetShareConnections(const CNetShareConnections&) = delete;
    CNetShareConnections& operator=(const CNetShareConnections&) = delete;
    ~CNetShareConnections();

    /// Connects the share of "\\server\share\...", unless this object already has. A path on the
    /// terminal itself needs nothing. A failure is a system error, such as 53.
    [[nodiscard]] Result Connect(QStringView path, QStringView user, QStringView password);

private:
    QStringList m_shares;
};

} // namespace ks
