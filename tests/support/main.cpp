#include <gmock/gmock.h>

#include <QCoreApplication>

#include <csignal>

int main(int argc, char** argv) {
    // No test may reach a display, or the terminal of whoever runs it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KS_ROOT", "/dev/null/no-terminal-folder");
    qputenv("no_proxy", "*");
    std::signal(SIGPIPE, SIG_IGN);

    testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    delete QCoreApplication::instance();
    return status;
}
