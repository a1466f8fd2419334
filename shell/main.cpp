#include "platform/power.h"
#include "shell/terminal_app.h"

#include <QApplication>

#include <cstdlib>
#include <vector>

namespace {

ks::CTerminalApp::Ending Run(int argc, char** argv) {
    const QApplication qt(argc, argv);
    return ks::CTerminalApp(QApplication::arguments().mid(1)).Run();
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes its own options out of argv, and a restart needs them.
    const std::vector<char*> commandLine(argv, argv + argc + 1);
    if (Run(argc, argv) != ks::CTerminalApp::Ending::Restart)
        return EXIT_SUCCESS;
    ks::platform::RestartProgram(commandLine.data());
    return EXIT_FAILURE;
}
