#include "platform/keys.h"

#include "platform/queue/key_map.h"
#include "platform/queue/message_queue.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace ks::platform {
namespace {

constexpr LParam kOneStroke = 1;

Message KeyMessage(const KeyStroke& stroke, bool withAlt) {
    const uint32_t press = withAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    const uint32_t release = withAlt ? WM_SYSKEYUP : WM_KEYUP;
    return {.number = stroke.isRelease ? release : press,
            .wParam = static_cast<WParam>(stroke.virtualKey),
            .lParam = stroke.isRepeat ? kOneStroke | kKeyRepeatFlag : kOneStroke};
}

} // namespace

/// Takes the user's input at the first place where Qt shows it.
class CKeyInput::CFilter final : public QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        CMessageQueue& queue = CMessageQueue::Instance();
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The queue's own events, on their way to a widget, are not spontaneous.
            if (event->spontaneous())
                Take(*static_cast<QKeyEvent*>(event));
            return event->spontaneous();
        // Releases pass, or a button that was down when the hold began would stay down.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::Wheel: return queue.IsHeld();
        case QEvent::ApplicationDeactivate: queue.ForgetHeldKeys(); return false;
        default: return false;
        }
    }

    static void Take(const QKeyEvent& event) {
        const KeyStroke stroke = {VirtualKeyOf(event), event.type() == QEvent::KeyRelease,
                                  event.isAutoRepeat()};
        if (stroke.virtualKey == 0 || (stroke.isRelease && stroke.isRepeat))
            return;
        const bool withAlt = event.modifiers().testFlag(Qt::AltModifier);
        CMessageQueue::Instance().AddRealKey({KeyMessage(stroke, withAlt), event.text()});
    }
};

CKeyInput::CKeyInput() : m_filter(std::make_unique<CFilter>()) {
    QCoreApplication::instance()->installEventFilter(m_filter.get());
}

CKeyInput::~CKeyInput() {
    CMessageQueue::Instance().RemoveIf(IsKeyMessage);
    CMessageQueue::Instance().ForgetHeldKeys();
}

void InjectKeys(std::span<const KeyStroke> strokes) {
    bool withAlt = false;
    for (const KeyStroke& stroke : strokes) {
        if (stroke.virtualKey == VK_MENU)
            withAlt = !stroke.isRelease;
        CMessageQueue::Instance().AddInjectedKey(KeyMessage(stroke, withAlt));
    }
}

bool IsKeyDown(int32_t virtualKey) {
    return CMessageQueue::Instance().IsKeyDown(virtualKey);
}

std::optional<Message> PeekKeyMessage() {
    return CMessageQueue::Instance().PeekKey();
}

void DrainInputMessages() {
    ProcessPaintEvents();
    CMessageQueue::Instance().RemoveIf([](const Message& message) {
        const bool isKept = (message.wParam == VK_KEY_MARKER || message.wParam == VK_PACKET) &&
                            message.number != WM_CHAR;
        return IsKeyMessage(message) && !isKept;
    });
}

void DrainAllInputMessages() {
    ProcessPaintEvents();
    CMessageQueue::Instance().RemoveIf(IsKeyMessage);
}

} // namespace ks::platform
