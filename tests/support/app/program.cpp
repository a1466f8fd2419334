#include "tests/support/app/program.h"

#include "platform/literals.h"
#include "tests/support/host.h"

#include <sstream>

namespace ks::test {
namespace {

constexpr int kPatienceMs = 60'000;

} // namespace

Program::Program(const TerminalFolder& folder, const std::filesystem::path& executable,
                 const QStringList& arguments, const QStringList& environment) {
    NeedApplication();
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(u"KS_ROOT"_s, QString::fromStdString(folder.Host()));
    variables.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // Qt then tells of each paint, so the program needs no hook for that.
    variables.insert(u"QT_LOGGING_RULES"_s, u"qt.widgets.painting.info=true"_s);
    variables.insert(u"QT_FORCE_STDERR_LOGGING"_s, u"1"_s);
    for (const QString& variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    setProcessEnvironment(variables);
    start(QString::fromStdString(executable), arguments);
}

Program::~Program() {
    kill();
    waitForFinished();
}

bool Program::WaitUntilPainted() {
    setReadChannel(StandardError);
    while (Errors().find("Flushing") == std::string::npos) {
        if (!waitForReadyRead(kPatienceMs))
            return false;
    }
    return true;
}

int Program::WaitForExit() {
    waitForFinished(kPatienceMs);
    return state() == NotRunning && exitStatus() == NormalExit ? exitCode() : -1;
}

std::string Program::Errors() {
    m_errors += readAllStandardError();
    return m_errors.toStdString();
}

std::vector<std::string> Program::OwnLines() {
    std::vector<std::string> lines;
    std::istringstream stream(Errors());
    for (std::string line; std::getline(stream, line);) {
        if (line.starts_with("KS: "))
            lines.push_back(line);
    }
    return lines;
}

} // namespace ks::test
