// How the test and the program take turns, and what the user does.

#include "tests/support/app/terminal.h"

#include "base/paths.h"
#include "platform/messages.h"
#include "script/config/configuration.h"
#include "shell/screens/main_menu_dialog.h"
#include "tests/support/app/fiber.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ks::test {
namespace {

/// Passes of the event loop with nothing to deliver. The first lets Qt read its descriptors and
/// activate windows, the second shows that nothing came of that.
constexpr int kRoundsUntilIdle = 3;
/// More boxes than this in a row are a loop.
constexpr int kMaxStandingAnswers = 1000;

int KeyOfModifier(Qt::KeyboardModifier modifier) {
    if (modifier == Qt::ShiftModifier)
        return Qt::Key_Shift;
    return modifier == Qt::ControlModifier ? Qt::Key_Control : Qt::Key_Alt;
}

QString TextOfKey(Qt::Key key, Qt::KeyboardModifier modifier = Qt::NoModifier) {
    if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde || modifier == Qt::ControlModifier)
        return {};
    const QChar character(static_cast<char16_t>(key));
    return modifier == Qt::ShiftModifier ? character : character.toLower();
}

} // namespace

TerminalDriver::TerminalDriver(TestClock::Mode mode) : clock(mode) {
    NeedApplication();
    // No test may look for a PC beyond this machine.
    settings.communication.defaultPcHost = u"127.0.0.1"_s;
    const auto port = folder.Host("devices/scanner");
    EXPECT_EQ(mkfifo(port.c_str(), 0600), 0);
    m_scanner = platform::CDescriptor(open(port.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &m_context, [this] { OnProgramWaits(); });
    SetMessagePump([this] { Settle(); });
}

TerminalDriver::~TerminalDriver() {
    Quit();
    SetMessagePump(nullptr);
}

void Terminal::TearDown() {
    if (const std::optional<Box> box = OpenBox())
        ADD_FAILURE() << "A message box was left open: " << box->text.toStdString();
    Quit();
}

bool TerminalDriver::IsAlive() const {
    return m_program && !m_program->HasEnded();
}

void TerminalDriver::Launch(const QStringList& arguments) {
    ASSERT_FALSE(IsAlive()) << "The program runs already";
    if (settings != m_writtenSettings) {
        ASSERT_TRUE(settings.SaveFile(GetSettingsFilePath()));
        m_writtenSettings = settings;
    }
    m_ending.reset();
    m_app.reset();
    m_app = std::make_unique<CTerminalApp>(arguments);
    m_program = std::make_unique<Fiber>([this] { m_ending = m_app->Run(); });
    Settle();
}

void TerminalDriver::Install(const builder::CConfigBuilder& config) {
    folder.Write(GetConfigFilePath(), config.Bytes());
}

void TerminalDriver::Start(const builder::CConfigBuilder& config) {
    Install(config);
    if (!IsAlive())
        Launch();
    ASSERT_EQ(ScreenId(), SCREEN_MAIN_MENU);
    Click(CMainMenuDialog::kRunId);
}

void TerminalDriver::Quit() {
    if (IsAlive())
        Run([this] { m_app->Exit(); });
    if (IsAlive())
        qFatal("The program does not end");
    // Also gives the terminal folder free for a next start.
    m_app.reset();
}

void TerminalDriver::Run(std::function<void()> function) {
    platform::PostTask(platform::HandleOf(&m_context), std::move(function));
    Settle();
}

void TerminalDriver::Settle() {
    if (!IsAlive() || m_program->IsInside()) {
        platform::PumpMessages();
        return;
    }
    RunUntilIdle();
    for (int answers = 0; m_standingAnswer && OpenBox(); ++answers) {
        ASSERT_LT(answers, kMaxStandingAnswers) << OpenBox()->text.toStdString();
        TapBoxButton(*m_standingAnswer);
        RunUntilIdle();
    }
}

void TerminalDriver::RunUntilIdle() {
    m_idleRounds = 0;
    // Has the queue look at its timers, since the clock may have jumped.
    platform::PostTask(platform::HandleOf(&m_context), [] {});
    m_program->Resume();
}

// Only a loop that may block says so. The passes that paint in the middle of a command do not.
void TerminalDriver::OnProgramWaits() {
    if (!IsAlive())
        return;
    if (!m_program->IsInside())
        qFatal("The test has called something that waits for the user. Call it through Run().");
    m_idleRounds = platform::IsQueueEmpty() ? m_idleRounds + 1 : 0;
    if (m_idleRounds >= kRoundsUntilIdle)
        m_program->Yield();
    QAbstractEventDispatcher::instance()->wakeUp();
}

void TerminalDriver::Tap(QWidget& control) {
    QWidget* window = control.window();
    const QPoint point = control.mapTo(window, control.rect().center());
    QWidget* hit = window->childAt(point);
    ASSERT_TRUE(control.isVisible() && (hit == &control || control.isAncestorOf(hit)))
        << "The control is hidden or covered";
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, point));
}

void TerminalDriver::Click(int id) {
    SCOPED_TRACE("Control " + std::to_string(id));
    Tap(Control(id));
    Settle();
}

void TerminalDriver::SendKey(bool press, int key, Qt::KeyboardModifiers modifiers,
                             const QString& text, bool isRepeat) {
    // The program takes keys from the application, whichever widget they are sent to.
    QWidget* widget = QApplication::focusWidget() ? QApplication::focusWidget()
                                                  : QApplication::topLevelWidgets().value(0);
    ASSERT_TRUE(widget) << "The program has no window";
    QTest::simulateEvent(widget, press, key, modifiers, text, isRepeat);
}

void TerminalDriver::Stroke(int key, Qt::KeyboardModifier modifier, const QString& text) {
    const bool isHeld = modifier != Qt::NoModifier && modifier != Qt::KeypadModifier;
    if (isHeld)
        SendKey(true, KeyOfModifier(modifier), modifier, {});
    SendKey(true, key, modifier, text);
    SendKey(false, key, modifier, text);
    if (isHeld)
        SendKey(false, KeyOfModifier(modifier), {}, {});
    Settle();
}

void TerminalDriver::Press(Qt::Key key, Qt::KeyboardModifier modifier) {
    Stroke(key, modifier, TextOfKey(key, modifier));
}

void TerminalDriver::KeyDown(Qt::Key key, bool isRepeat) {
    SendKey(true, key, {}, TextOfKey(key), isRepeat);
    Settle();
}

void TerminalDriver::KeyUp(Qt::Key key) {
    SendKey(false, key, {}, TextOfKey(key));
    Settle();
}

void TerminalDriver::Type(const QString& text) {
    for (const QChar character : text)
        Stroke(character.toUpper().unicode(), Qt::NoModifier, character);
}

void TerminalDriver::Fill(int id, const QString& text) {
    Click(id);
    ASSERT_EQ(Focused(), id);
    QMetaObject::invokeMethod(QApplication::focusWidget(), "selectAll");
    if (text.isEmpty())
        Press(Qt::Key_Backspace);
    Type(text);
}

void TerminalDriver::Choose(int id, int index) {
    ASSERT_TRUE(Dialog() && Control(id).isVisible() && Control(id).isEnabled());
    ASSERT_LT(index, Items(id).size());
    Dialog()->FocusControl(id);
    Dialog()->SetSelection(id, index);
    if (auto* combo = dynamic_cast<QComboBox*>(&Control(id)))
        Q_EMIT combo->activated(index);
    Settle();
}

void TerminalDriver::Scan(const QString& barcode) {
    const std::string line = barcode.toStdString() + '\n';
    ASSERT_EQ(write(m_scanner.Get(), line.data(), line.size()), std::ssize(line));
    Settle();
}

void TerminalDriver::Advance(Milliseconds duration) {
    clock.Advance(duration);
    Settle();
}

void TerminalDriver::TapBoxButton(int index) {
    m_answered << OpenBox()->text;
    Tap(Control(CMessageDialog::kFirstButtonId + index));
}

QString TerminalDriver::Answer(const QString& button) {
    const std::optional<Box> box = OpenBox();
    const auto index = box && !button.isEmpty() ? box->buttons.indexOf(button) : 0;
    if (!box || index < 0) {
        ADD_FAILURE() << (box ? "The box has no such button" : "No message box is open");
        return {};
    }
    TapBoxButton(static_cast<int>(index));
    Settle();
    return box->text;
}

} // namespace ks::test
