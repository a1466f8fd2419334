#include "platform/messages.h"

#include "platform/queue/message_queue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace ks::platform {
namespace {

CMessageQueue& Queue() {
    return CMessageQueue::Instance();
}

bool IsWithin(WindowHandle window, const QObject* ancestor) {
    for (const QObject* object = ObjectOf(window); object; object = object->parent()) {
        if (object == ancestor)
            return true;
    }
    return false;
}

} // namespace

CMessageTarget::CMessageTarget(QObject* object) : m_handle(HandleOf(object)) {
    Queue().SetTarget(m_handle, this);
}

CMessageTarget::~CMessageTarget() {
    Queue().SetTarget(m_handle, nullptr);
}

WindowHandle HandleOf(QObject* object) {
    return Queue().HandleOf(object);
}

QObject* ObjectOf(WindowHandle window) {
    return Queue().ObjectOf(window);
}

void PostMessage(WindowHandle window, uint32_t number, WParam wParam, LParam lParam) {
    if (window != WindowHandle::None)
        Queue().Post({window, number, wParam, lParam}, nullptr);
}

void PostTask(WindowHandle window, std::function<void()> task) {
    if (window != WindowHandle::None && task)
        Queue().Post({window}, std::move(task));
}

void RemoveMessages(WindowHandle window, uint32_t first, uint32_t last) {
    const QObject* ancestor = ObjectOf(window);
    Queue().RemoveIf([&](const Message& message) {
        return message.number >= first && message.number <= last &&
               (window == WindowHandle::None || IsWithin(message.window, ancestor));
    });
}

void SetMessageFilter(std::function<FilterVerdict(const Message&)> filter) {
    Queue().SetFilter(std::move(filter));
}

CMessageHold::CMessageHold() {
    Queue().Hold();
}

CMessageHold::~CMessageHold() {
    Queue().Release();
}

void ProcessPaintEvents() {
    const CMessageHold hold;
    // A scan that is read now waits in the queue like any other message.
    QCoreApplication::processEvents();
}

void QuitLoop(QEventLoop& loop) {
    loop.quit();
    Queue().InterruptPumps();
}

void PumpMessages() {
    do {
        while (Queue().DeliverNext()) {
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!Queue().IsHeld() && !Queue().IsEmpty());
}

bool IsQueueEmpty() {
    return Queue().IsEmpty();
}

} // namespace ks::platform
