#pragma once

#include "platform/errors.h"

#include <QStringView>

namespace ks::platform {

/// Logins to network shares, which are named "\\server\share". This base is the host's: its shares
/// are mounted by the administrator, so a login only checks that the share is there (else 53).
class CShareService {
public:
    virtual ~CShareService() = default;

    [[nodiscard]] virtual SystemError Connect(QStringView share, QStringView user,
                                              QStringView password);
    virtual void Disconnect(QStringView /*share*/) {}
};

/// Null restores the host's service. The service must outlive its use.
void SetShareService(CShareService* service);
[[nodiscard]] CShareService& ShareService();

} // namespace ks::platform
