#pragma once

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/messages.h"

#include <QPointer>
#include <QString>

#include <array>
#include <bitset>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ks::platform {

class CTimer;

/// A key message together with what Qt needs to make an event of it again.
struct QueuedKey {
    /// Its window is chosen on delivery when none is given.
    Message message;
    /// What a real key typed. Empty for a synthetic one, which types what its virtual key does.
    std::optional<QString> text;
};

/// The state behind messages.h, keys.h and timer.h. Only Post may be called off the UI thread.
class CMessageQueue {
public:
    static CMessageQueue& Instance();

    WindowHandle HandleOf(QObject* object);
    [[nodiscard]] QObject* ObjectOf(WindowHandle window) const;
    void SetTarget(WindowHandle window, CMessageTarget* target);

    void Post(const Message& message, std::function<void()> task);
    void AddRealKey(QueuedKey key);
    void AddInjectedKey(const Message& message);
    [[nodiscard]] std::optional<Message> PeekKey();
    [[nodiscard]] bool IsKeyDown(int32_t virtualKey) const;
    /// Releases are not seen while another program has the keyboard.
    void ForgetHeldKeys() { m_heldKeys.reset(); }
    /// Real keys are matched as addressed to the widget that has the focus.
    void RemoveIf(const std::function<bool(const Message&)>& isUnwanted);

    void StartTimer(const CTimer* timer, Milliseconds period, bool repeats,
                    std::function<void()> callback);
    void StopTimer(const CTimer* timer);
    [[nodiscard]] bool IsTimerRunning(const CTimer* timer) const;

    void SetFilter(std::function<FilterVerdict(const Message&)> filter);
    void Hold();
    void Release();
    [[nodiscard]] bool IsHeld() const { return m_holds > 0; }

    [[nodiscard]] bool IsEmpty();
    /// False when there was nothing to deliver.
    bool DeliverNext();
    /// Every pump that is running returns to its loop after the message that it is delivering.
    void InterruptPumps() { ++m_interruptions; }

private:
    class CPump;
    enum class KeyOrigin { Real, Injected, Posted };

    struct Posted {
        Message message;
        std::function<void()> task;
    };
    struct Window {
        QPointer<QObject> object;
        CMessageTarget* target = nullptr;
    };
    struct Timer {
        const CTimer* owner;
        Milliseconds due;
        Milliseconds period;
        bool repeats;
        std::function<void()> callback;
    };

    CMessageQueue();

    void Wake();
    void Pump();
    /// Has the pump run as soon as there is something to deliver.
    void Schedule();
    bool FireDueTimer();
    std::optional<Posted> TakePosted();
    std::optional<QueuedKey> TakeKey();
    [[nodiscard]] CMessageTarget* TargetOf(WindowHandle window) const;
    bool PreTranslate(const Message& message);
    void DeliverKey(QueuedKey key, KeyOrigin origin);
    void SendKeyEvent(const Message& message, const QString& text);

    std::mutex m_mutex;
    std::deque<Posted> m_posted;
    bool m_wakePending = false;
    CPump* m_pump = nullptr;

    std::vector<Message> m_injectedKeys;
    std::deque<QueuedKey> m_realKeys;
    std::bitset<256> m_heldKeys;
    /// What each key typed when it was last pressed for real, so that its replay types the same
    /// on any keyboard layout.
    std::array<std::optional<QString>, 256> m_lastTexts;

    std::vector<Timer> m_timers;
    std::unordered_map<WindowHandle, Window> m_windows;
    std::unordered_map<const QObject*, WindowHandle> m_handles;
    uintptr_t m_lastHandle = 0;
    std::function<FilterVerdict(const Message&)> m_filter;
    int m_holds = 0;
    unsigned m_interruptions = 0;
};

} // namespace ks::platform
