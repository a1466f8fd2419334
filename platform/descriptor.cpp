#include "platform/descriptor.h"

#include <unistd.h>

namespace ks::platform {

void CDescriptor::Close() {
    if (IsOpen())
        close(Release());
}

} // namespace ks::platform
