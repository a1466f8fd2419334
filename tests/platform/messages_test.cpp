#include "platform/messages.h"

#include "platform/keys.h"
#include "platform/literals.h"
#include "platform/timer.h"
#include "tests/support/host.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QTest>

#include <thread>

namespace ks::platform {
namespace {

using testing::ElementsAre;

class Window : public QWidget, public CMessageTarget {
public:
    Window() : CMessageTarget(this) {}

    bool PreTranslateMessage(const Message& message) override {
        return consumes && consumes(message);
    }
    void OnMessage(const Message& message) override { received.push_back(message.number); }

    std::function<bool(const Message&)> consumes;
    std::vector<uint32_t> received;
};

class Messages : public testing::Test {
protected:
    static void SetUpTestSuite() { test::NeedApplication(); }
    void SetUp() override {
        window.show();
        edit->setFocus();
        PumpMessages();
    }
    void TearDown() override { SetMessageFilter(nullptr); }

    test::TestClock clock;
    CKeyInput keyInput;
    Window window;
    QLineEdit* edit = new QLineEdit(&window);
};

TEST_F(Messages, ArriveInOrderFromAnyThreadAndNeverAtADeadWindow) {
    WindowHandle dead = WindowHandle::None;
    {
        const Window gone;
        dead = gone.Handle();
    }
    QEventLoop loop;
    const std::jthread worker([&, handle = window.Handle()] {
        PostMessage(handle, 1);
        PostTask(dead, [] { ADD_FAILURE(); });
        PostTask(handle, [&] { window.received.push_back(2); });
        PostMessage(handle, 3);
        PostTask(handle, [&] { loop.quit(); });
    });
    loop.exec();
    EXPECT_THAT(window.received, ElementsAre(1, 2, 3));
}

TEST_F(Messages, GoOnInsideALoopThatAHandlerRuns) {
    QEventLoop outer;
    QEventLoop inner;
    CTimer timer;
    int ticks = 0;
    timer.Start(1000ms, [&] {
        if (++ticks > 1) {
            inner.quit();
            return;
        }
        PostMessage(window.Handle(), 7);
        PostTask(window.Handle(), [&] { clock.Advance(3500ms); });
        inner.exec();
        outer.quit();
    });
    clock.Advance(1000ms);
    outer.exec();
    PumpMessages();
    EXPECT_EQ(ticks, 2) << "missed periods make one call";
    EXPECT_THAT(window.received, ElementsAre(7));
}

TEST_F(Messages, WaitDuringAHoldAndCanBeRemovedByRange) {
    CTimer timer;
    timer.StartOnce(10ms, [&] { window.received.push_back(9); });
    for (const uint32_t number : {1U, 2U, 3U, 4U})
        PostMessage(window.Handle(), number);
    clock.Advance(10ms);
    ProcessPaintEvents();
    EXPECT_THAT(window.received, ElementsAre());

    RemoveMessages(window.Handle(), 2, 3);
    PumpMessages();
    EXPECT_THAT(window.received, ElementsAre(1, 4, 9));
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(Messages, KeysBecomeVirtualKeysAndStillTypeTheirText) {
    std::vector<WParam> pressed;
    SetMessageFilter([&](const Message& message) {
        if (message.number == WM_KEYDOWN)
            pressed.push_back(message.wParam);
        return FilterVerdict::PreTranslate;
    });
    window.consumes = [](const Message& m) { return m.number == WM_CHAR && m.wParam == 'x'; };

    QTest::keyClicks(edit, u"ax"_s);
    QTest::keyClick(edit, '#', Qt::ShiftModifier);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(u'Ж'), u"ж"_s, Qt::NoModifier);
    EXPECT_EQ(edit->text(), u""_s) << "keys wait for the pump";
    PumpMessages();
    EXPECT_EQ(edit->text(), u"a#ж"_s);
    EXPECT_THAT(pressed, ElementsAre('A', 'X', VK_SHIFT, '3', VK_PACKET));
}

TEST_F(Messages, InjectedKeysOvertakeRealOnesAndADrainKeepsTheMarkers) {
    QTest::keyClicks(edit, u"2"_s);
    const KeyStroke one[] = {{'1'}, {'1', true}};
    InjectKeys(one);
    PumpMessages();
    EXPECT_EQ(edit->text(), u"12"_s);

    int markers = 0;
    window.consumes = [&](const Message& m) { return m.wParam == VK_KEY_MARKER && ++markers; };
    QTest::keyClicks(edit, u"3"_s);
    PostMessage(HandleOf(edit), WM_KEYDOWN, VK_KEY_MARKER);
    PostMessage(HandleOf(edit), WM_CHAR, '4');
    PostMessage(HandleOf(edit), WM_KEYUP, VK_KEY_MARKER);
    DrainInputMessages();
    PumpMessages();
    EXPECT_EQ(edit->text(), u"12"_s);
    EXPECT_EQ(markers, 2);
}

} // namespace
} // namespace ks::platform
