#include "platform/activity.h"

#include "platform/descriptor.h"
#include "platform/terminal.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace ks::platform {

void SignalActivity() {
    const CDescriptor file(
        ::open(TerminalFolder("activity").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (file.IsOpen())
        ::futimens(file.Get(), nullptr);
}

} // namespace ks::platform
