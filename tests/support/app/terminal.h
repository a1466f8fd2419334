#pragma once

#include "base/result.h"
#include "base/settings/settings.h"
#include "platform/descriptor.h"
#include "platform/literals.h"
#include "shell/dialogs/message_dialog.h"
#include "shell/screen_ids.h"
#include "shell/terminal_app.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"
#include "tools/builder.h"

#include <gmock/gmock.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ks {
class CRuntimeView;
}

namespace ks::test {

class Fiber;

/// A record's fields as a table shows them: Row{"4600001", "2.000"}.
using Row = QStringList;

/// What a message box showed.
struct Box {
    QString caption;
    QString text;
    QStringList buttons;
    MessageIcon icon = MessageIcon::None;
};

/// The real program with the real adapter, offscreen, in a terminal folder of its own.
///
/// The program runs on a stack of its own, in turns with the test and on its thread. Every action
/// returns when the program has done all that follows from it and waits for the user again, also
/// when it waits inside a message box, a dialog or a modal form. So a test is a straight line:
///
///     Start(config);
///     Click(kDelete);
///     EXPECT_EQ(Answer("Да"), "Удалить запись?");
///     EXPECT_THAT(Rows(kGoods), IsEmpty());
///
/// Between actions a test may read and call whatever it likes; only what may open a box or run an
/// action list goes through Run. WaitUntil lets the program work while the test waits. A
/// TestDevice must outlive the program: make it a member of the test's fixture.
class TerminalDriver {
public:
    explicit TerminalDriver(TestClock::Mode mode = TestClock::Mode::Frozen);
    ~TerminalDriver();

    TerminalFolder folder;
    TestClock clock;
    /// Written to KS.ini by Launch, when they have changed since the launch before.
    CSettings settings;

    // The program's life

    /// Starts the program, which shows its main menu. Again after it has ended, for a restart.
    void Launch(const QStringList& arguments = {});
    /// Writes "Config".
    void Install(const builder::CConfigBuilder& config);
    /// Installs and runs the configuration from the main menu, launching the program if need be.
    void Start(const builder::CConfigBuilder& config);
    /// Ends the program as a signal would, if it still runs.
    void Quit();
    /// Empty until the program has ended.
    [[nodiscard]] std::optional<CTerminalApp::Ending> Ending() const { return m_ending; }

    // The user. A control is one of the front window: of the open dialog, else the current form
    // (by its component's id), else the built-in screen.

    /// A tap on the control's middle. It fails the test when the control is hidden or covered.
    void Click(int id);
    /// A press and a release, between those of its modifier.
    void Press(Qt::Key key, Qt::KeyboardModifier modifier = Qt::NoModifier);
    void KeyDown(Qt::Key key, bool isRepeat = false);
    void KeyUp(Qt::Key key);
    /// Key by key, to whatever has the focus.
    void Type(const QString& text);
    /// Taps an edit, and types the text over what it holds.
    void Fill(int id, const QString& text);
    /// Picks an item of a dialog's combo box or list.
    void Choose(int id, int index);
    /// One line on the scanner's port. Several lines in one call are a burst.
    void Scan(const QString& barcode);
    /// Moves the clock on; a timer that becomes due fires once.
    void Advance(Milliseconds duration);

    // Message boxes. One that is left open fails the test.

    /// Empty when the front window is none.
    [[nodiscard]] std::optional<Box> OpenBox() const;
    /// Presses the open box's button with that label, by default its first, and gives its text.
    QString Answer(const QString& button = {});
    /// From now on every box is answered with the button of that index; empty stops that.
    void AnswerAll(std::optional<int> button = 0) { m_standingAnswer = button; }
    /// The texts of all the boxes that were answered, in order.
    [[nodiscard]] const QStringList& Boxes() const { return m_answered; }

    // What there is to see

    [[nodiscard]] CRuntimeView& View() const;
    /// Of the current form or built-in screen.
    [[nodiscard]] int ScreenId() const;
    /// The open modal dialog, else the built-in screen; null while a form is in front.
    [[nodiscard]] CDialog* Dialog() const;
    [[nodiscard]] QWidget& Control(int id) const;
    /// A check box of a form gives "1" or "0".
    [[nodiscard]] QString Text(int id) const;
    /// The items of a dialog's combo box or list; the columns of a row are joined by "|".
    [[nodiscard]] QStringList Items(int id) const;
    /// The id of the control that has the focus; -1 for none.
    [[nodiscard]] int Focused() const;

    [[nodiscard]] int64_t LastError() const;
    [[nodiscard]] QString Variable(int id) const;
    /// The records that pass the dictionary's filter, in its order.
    [[nodiscard]] std::vector<Row> Rows(int dictionary) const;
    [[nodiscard]] QString UserLog() const;
    /// Saves the window as <name>.png in the folder that $KS_SCREENSHOTS names, if it names one.
    QImage Screenshot(const std::string& name = {}) const;

    // Below the surface

    /// Calls the function as the program's message loop would. It may still be running, inside a
    /// box, when this returns: what it captures must last until it ends.
    void Run(std::function<void()> function);
    /// Lets the program run until it waits.
    void Settle();

private:
    void OnProgramWaits();
    void RunUntilIdle();
    void SendKey(bool press, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                 bool isRepeat = false);
    void Stroke(int key, Qt::KeyboardModifier modifier, const QString& text);
    void Tap(QWidget& control);
    void TapBoxButton(int index);
    [[nodiscard]] bool IsAlive() const;

    std::unique_ptr<CTerminalApp> m_app;
    std::unique_ptr<Fiber> m_program;
    std::optional<CTerminalApp::Ending> m_ending;
    /// Receives the tasks of Run.
    QObject m_context;
    int m_idleRounds = 0;
    CSettings m_writtenSettings;
    platform::CDescriptor m_scanner;
    std::optional<int> m_standingAnswer;
    QStringList m_answered;
};

/// The fixture of the tests that use the whole program.
class Terminal : public testing::Test, public TerminalDriver {
protected:
    using TerminalDriver::Run;
    using TerminalDriver::TerminalDriver;

    void TearDown() override;
};

} // namespace ks::test
