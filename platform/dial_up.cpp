#include "platform/dial_up.h"

#include <atomic>

namespace ks::platform {
namespace {

std::atomic<CDialUpService*> replacement = nullptr;

} // namespace

void SetDialUpService(CDialUpService* service) {
    replacement = service;
}

CDialUpService& DialUpService() {
    static CDialUpService host;
    CDialUpService* const service = replacement;
    return service ? *service : host;
}

} // namespace ks::platform
