#include "platform/power.h"
#include "platform/terminal.h"
#include "shell/terminal_app.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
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
    switch (Run(argc, argv)) {
    case ks::CTerminalApp::Ending::Exit: return EXIT_SUCCESS;
    case ks::CTerminalApp::Ending::AlreadyRunning:
        std::cerr << "KS: another copy runs on the terminal folder "
                  << ks::platform::TerminalFolder() << ", and has been brought to the front\n";
        return EXIT_FAILURE;
    case ks::CTerminalApp::Ending::Restart: break;
    }
    ks::platform::RestartProgram(commandLine.data());
    return EXIT_FAILURE;
}
