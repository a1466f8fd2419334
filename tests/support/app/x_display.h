#pragma once

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace ks::test {

/// An X server of the test's own, without a window manager.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();

    /// What puts a Program on this display.
    [[nodiscard]] QStringList Environment() const;
    /// Runs an X client, such as xdotool, to its end and gives its output.
    std::string Run(std::vector<std::string> command) const;
    /// Until the window with that title has the keyboard.
    [[nodiscard]] bool WaitForFocus(const std::string& title) const;

private:
    QProcess m_server;
    /// "DISPLAY=:1"
    std::string m_variable;
};

} // namespace ks::test
