#include "tests/support/app/x_display.h"

#include "platform/literals.h"
#include "tests/support/host.h"

#include <stdexcept>

namespace ks::test {

XDisplay::XDisplay() {
    NeedApplication();
    m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    if (!WaitUntil([&] { return m_server.canReadLine(); }))
        throw std::runtime_error("Xvfb does not start");
    m_variable = "DISPLAY=:" + m_server.readLine().trimmed().toStdString();
}

XDisplay::~XDisplay() {
    m_server.terminate();
    m_server.waitForFinished();
}

QStringList XDisplay::Environment() const {
    // What Qt's display plug-in leaks is not ours to find.
    return {QString::fromStdString(m_variable), u"QT_QPA_PLATFORM=xcb"_s,
            u"ASAN_OPTIONS=detect_leaks=0"_s};
}

std::string XDisplay::Run(std::vector<std::string> command) const {
    command.insert(command.begin(), {"env", m_variable, "LC_ALL=C.UTF-8"});
    return RunTool(command).output;
}

bool XDisplay::WaitForFocus(const std::string& title) const {
    return WaitUntil([&] {
        return Run({"xdotool", "getwindowfocus", "getwindowname"}) == title + '\n';
    });
}

} // namespace ks::test
