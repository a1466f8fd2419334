#pragma once

#include "tests/support/terminal_folder.h"

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace ks::test {

/// An executable in a process of its own, offscreen, on a test's terminal folder. It is killed if
/// it outlives this object.
class Program : public QProcess {
public:
    /// Each of `environment` is "NAME=value".
    Program(const TerminalFolder& folder, const std::filesystem::path& executable,
            const QStringList& arguments = {}, const QStringList& environment = {});
    ~Program() override;

    /// Returns when the first window has been painted and sent to the screen.
    [[nodiscard]] bool WaitUntilPainted();
    /// The exit status; -1 after a crash, or when it does not end.
    [[nodiscard]] int WaitForExit();
    /// What it has written to its standard error, for a test's failure message.
    [[nodiscard]] std::string Errors();
    /// The lines of standard error that the program wrote itself, apart from Qt's.
    [[nodiscard]] std::vector<std::string> OwnLines();

private:
    QByteArray m_errors;
};

} // namespace ks::test
