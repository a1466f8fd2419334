#include "platform/shares.h"

#include "platform/terminal.h"

#include <atomic>

namespace ks::platform {
namespace {

std::atomic<CShareService*> replacement = nullptr;

} // namespace

SystemError CShareService::Connect(QStringView share, QStringView /*user*/,
                                   QStringView /*password*/) {
    return ShareExists(share) ? ERROR_SUCCESS : ERROR_BAD_NETPATH;
}

void SetShareService(CShareService* service) {
    replacement = service;
}

CShareService& ShareService() {
    static CShareService host;
    CShareService* const service = replacement;
    return service ? *service : host;
}

} // namespace ks::platform
