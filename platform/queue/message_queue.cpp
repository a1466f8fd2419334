#include "platform/queue/message_queue.h"

#include "platform/queue/key_map.h"

#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace ks::platform {
namespace {

/// How long messages are delivered in a row before Qt gets to paint and to read its input.
constexpr int kPumpSliceMilliseconds = 20;
/// More than the replays of a burst of keys need, so that injecting allocates nothing.
constexpr size_t kInjectedKeysReserve = 256;

/// The widget that keys go to. Our window may never be activated where there is no window manager.
QWidget* KeyReceiver() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focused = QApplication::focusWidget())
        return focused;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            return window->focusWidget() ? window->focusWidget() : window;
    }
    return nullptr;
}

} // namespace

/// The queue's presence in Qt's event loop. It belongs to the application.
class CMessageQueue::CPump final : public QObject {
public:
    explicit CPump(CMessageQueue& queue) : m_queue(queue) {}
    ~CPump() override {
        const std::scoped_lock lock(m_queue.m_mutex);
        m_queue.m_pump = nullptr;
        m_queue.m_wakePending = false;
    }

    QBasicTimer alarm;

private:
    void customEvent(QEvent*) override {
        {
            const std::scoped_lock lock(m_queue.m_mutex);
            m_queue.m_wakePending = false;
        }
        m_queue.Pump();
    }
    // Qt never re-enters a timer's handler, and ours must go on inside nested loops.
    void timerEvent(QTimerEvent*) override {
        alarm.stop();
        m_queue.Wake();
    }

    CMessageQueue& m_queue;
};

CMessageQueue& CMessageQueue::Instance() {
    // Never destroyed: windows and modules use it until the process ends.
    static auto* queue = new CMessageQueue;
    return *queue;
}

CMessageQueue::CMessageQueue() {
    m_injectedKeys.reserve(kInjectedKeysReserve);
}

WindowHandle CMessageQueue::HandleOf(QObject* object) {
    if (!object)
        return WindowHandle::None;
    // An entry without its object is that of an earlier object at the same address.
    if (const auto known = m_handles.find(object); known != m_handles.end()) {
        if (ObjectOf(known->second))
            return known->second;
        m_windows.erase(known->second);
    }
    const auto handle = WindowHandle{++m_lastHandle};
    m_handles[object] = handle;
    m_windows[handle].object = object;
    QObject::connect(object, &QObject::destroyed, [this, object, handle] {
        m_handles.erase(object);
        m_windows.erase(handle);
    });
    Schedule();
    return handle;
}

QObject* CMessageQueue::ObjectOf(WindowHandle window) const {
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.object.data();
}

CMessageTarget* CMessageQueue::TargetOf(WindowHandle window) const {
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.target;
}

void CMessageQueue::SetTarget(WindowHandle window, CMessageTarget* target) {
    if (const auto found = m_windows.find(window); found != m_windows.end())
        found->second.target = target;
}

void CMessageQueue::Post(const Message& message, std::function<void()> task) {
    {
        const std::scoped_lock lock(m_mutex);
        m_posted.push_back({message, std::move(task)});
    }
    Wake();
}

void CMessageQueue::AddRealKey(QueuedKey key) {
    m_realKeys.push_back(std::move(key));
    Wake();
}

void CMessageQueue::AddInjectedKey(const Message& message) {
    m_injectedKeys.push_back(message);
    Wake();
}

std::optional<Message> CMessageQueue::PeekKey() {
    {
        const std::scoped_lock lock(m_mutex);
        const auto posted = std::ranges::find_if(m_posted, IsKeyMessage, &Posted::message);
        if (posted != m_posted.end())
            return posted->message;
    }
    if (m_injectedKeys.empty() && m_realKeys.empty())
        return std::nullopt;
    Message next = m_injectedKeys.empty() ? m_realKeys.front().message : m_injectedKeys.front();
    next.window = HandleOf(KeyReceiver());
    return next;
}

bool CMessageQueue::IsKeyDown(int32_t virtualKey) const {
    const auto index = static_cast<size_t>(virtualKey);
    return index < m_heldKeys.size() && m_heldKeys[index];
}

void CMessageQueue::RemoveIf(const std::function<bool(const Message&)>& isUnwanted) {
    const WindowHandle receiver = HandleOf(KeyReceiver());
    const auto isUnwantedKey = [&](Message key) {
        key.window = receiver;
        if (!isUnwanted(key))
            return false;
        if (IsKeyRelease(key))
            m_heldKeys.reset(static_cast<uint8_t>(key.wParam));
        return true;
    };
    std::erase_if(m_injectedKeys, isUnwantedKey);
    std::erase_if(m_realKeys, [&](const QueuedKey& key) { return isUnwantedKey(key.message); });
    const std::scoped_lock lock(m_mutex);
    std::erase_if(m_posted,
                  [&](const Posted& posted) { return !posted.task && isUnwanted(posted.message); });
}

void CMessageQueue::StartTimer(const CTimer* timer, Milliseconds period, bool repeats,
                               std::function<void()> callback) {
    StopTimer(timer);
    period = std::clamp(period, 1ms, Milliseconds(INT_MAX));
    m_timers.push_back({timer, Now() + period, period, repeats, std::move(callback)});
    Schedule();
}

void CMessageQueue::StopTimer(const CTimer* timer) {
    std::erase_if(m_timers, [timer](const Timer& entry) { return entry.owner == timer; });
}

bool CMessageQueue::IsTimerRunning(const CTimer* timer) const {
    return std::ranges::find(m_timers, timer, &Timer::owner) != m_timers.end();
}

void CMessageQueue::SetFilter(std::function<FilterVerdict(const Message&)> filter) {
    m_filter = std::move(filter);
}

void CMessageQueue::Hold() {
    ++m_holds;
}

void CMessageQueue::Release() {
    if (--m_holds == 0)
        Wake();
}

bool CMessageQueue::IsEmpty() {
    const auto isDue = [](const Timer& timer) { return timer.due <= Now(); };
    if (!m_injectedKeys.empty() || !m_realKeys.empty() || std::ranges::any_of(m_timers, isDue))
        return false;
    const std::scoped_lock lock(m_mutex);
    return m_posted.empty();
}

void CMessageQueue::Wake() {
    const std::scoped_lock lock(m_mutex);
    if (m_pump && !std::exchange(m_wakePending, true))
        QCoreApplication::postEvent(m_pump, new QEvent(QEvent::User));
}

void CMessageQueue::Pump() {
    QElapsedTimer slice;
    slice.start();
    const unsigned interruptions = m_interruptions;
    while (!slice.hasExpired(kPumpSliceMilliseconds) && m_interruptions == interruptions &&
           DeliverNext()) {
    }
    Schedule();
}

void CMessageQueue::Schedule() {
    if (!m_pump && QCoreApplication::instance()) {
        auto* pump = new CPump(*this);
        pump->setParent(QCoreApplication::instance());
        const std::scoped_lock lock(m_mutex);
        m_pump = pump;
    }
    if (!m_pump || IsHeld())
        return;
    if (!IsEmpty()) {
        Wake();
    } else if (!m_timers.empty()) {
        const Milliseconds due = std::ranges::min_element(m_timers, {}, &Timer::due)->due;
        const Milliseconds wait = Clock().BlockingTime(std::max(due - Now(), 0ms));
        m_pump->alarm.start(static_cast<int>(wait.count()), Qt::PreciseTimer, m_pump);
    }
}

std::optional<CMessageQueue::Posted> CMessageQueue::TakePosted() {
    const std::scoped_lock lock(m_mutex);
    if (m_posted.empty())
        return std::nullopt;
    Posted posted = std::move(m_posted.front());
    m_posted.pop_front();
    return posted;
}

std::optional<QueuedKey> CMessageQueue::TakeKey() {
    QueuedKey key;
    if (!m_injectedKeys.empty()) {
        key.message = m_injectedKeys.front();
        m_injectedKeys.erase(m_injectedKeys.begin());
    } else if (!m_realKeys.empty()) {
        key = std::move(m_realKeys.front());
        m_realKeys.pop_front();
    } else {
        return std::nullopt;
    }
    key.message.window = HandleOf(KeyReceiver());
    return key;
}

// Whatever is delivered may run a loop of its own, so the pump is made ready to go on there first.
bool CMessageQueue::DeliverNext() {
    if (IsHeld())
        return false;
    if (const std::optional<Posted> posted = TakePosted()) {
        Schedule();
        const Message& message = posted->message;
        if (posted->task) {
            if (ObjectOf(message.window))
                posted->task();
        } else if (IsKeyMessage(message)) {
            DeliverKey({message, std::nullopt}, KeyOrigin::Posted);
        } else if (!PreTranslate(message)) {
            if (CMessageTarget* target = TargetOf(message.window))
                target->OnMessage(message);
        }
        return true;
    }
    if (std::optional<QueuedKey> key = TakeKey()) {
        Schedule();
        const KeyOrigin origin = key->text ? KeyOrigin::Real : KeyOrigin::Injected;
        DeliverKey(std::move(*key), origin);
        return true;
    }
    return FireDueTimer();
}

bool CMessageQueue::FireDueTimer() {
    const auto timer = std::ranges::min_element(m_timers, {}, &Timer::due);
    const Milliseconds now = Now();
    if (timer == m_timers.end() || timer->due > now)
        return false;
    const std::function<void()> callback = timer->callback;
    if (timer->repeats)
        timer->due += ((now - timer->due) / timer->period + 1) * timer->period;
    else
        m_timers.erase(timer);
    Schedule();
    callback();
    return true;
}

/// True when the message is consumed.
bool CMessageQueue::PreTranslate(const Message& message) {
    const FilterVerdict verdict = m_filter ? m_filter(message) : FilterVerdict::PreTranslate;
    if (verdict != FilterVerdict::PreTranslate)
        return verdict == FilterVerdict::Consumed;
    for (QPointer<QObject> object = ObjectOf(message.window); object;) {
        const auto known = m_handles.find(object.data());
        CMessageTarget* target = known == m_handles.end() ? nullptr : TargetOf(known->second);
        if (target && target->PreTranslateMessage(message))
            return true;
        // Keys of an open pop-up are its own, not those of the window that it hangs from.
        const auto* widget = qobject_cast<QWidget*>(object);
        object = object && !(widget && widget->isWindow()) ? object->parent() : nullptr;
    }
    return false;
}

void CMessageQueue::DeliverKey(QueuedKey key, KeyOrigin origin) {
    const Message& message = key.message;
    const auto virtualKey = static_cast<uint8_t>(message.wParam);
    const bool shift = IsKeyDown(VK_SHIFT);
    if (origin != KeyOrigin::Posted)
        m_heldKeys[virtualKey] = IsKeyPress(message);
    if (origin == KeyOrigin::Real && IsKeyPress(message))
        m_lastTexts[virtualKey] = key.text;
    if (origin == KeyOrigin::Injected && IsKeyPress(message))
        key.text = m_lastTexts[virtualKey];
    if (PreTranslate(message))
        return;

    QString text;
    if (message.number == WM_CHAR) {
        text = QChar(static_cast<char16_t>(message.wParam));
    } else if (message.number == WM_KEYDOWN) {
        const QString typed = key.text.value_or(TextOf(virtualKey, shift));
        for (const QChar unit : typed) {
            if (!PreTranslate({message.window, WM_CHAR, unit.unicode(), message.lParam}))
                text += unit;
        }
    }
    SendKeyEvent(message, text);
}

void CMessageQueue::SendKeyEvent(const Message& message, const QString& text) {
    QObject* receiver = ObjectOf(message.window);
    if (!receiver)
        return;
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, IsKeyDown(VK_SHIFT));
    modifiers.setFlag(Qt::ControlModifier, IsKeyDown(VK_CONTROL));
    modifiers.setFlag(Qt::AltModifier, IsKeyDown(VK_MENU));
    const int key = message.number == WM_CHAR
                        ? Qt::Key_unknown
                        : QtKeyOf(static_cast<int32_t>(message.wParam), IsKeyDown(VK_SHIFT));
    const bool isRepeat = IsKeyPress(message) && (message.lParam & kKeyRepeatFlag);
    QKeyEvent event(IsKeyRelease(message) ? QEvent::KeyRelease : QEvent::KeyPress, key, modifiers,
                    text, isRepeat);
    QCoreApplication::sendEvent(receiver, &event);
}

} // namespace ks::platform
