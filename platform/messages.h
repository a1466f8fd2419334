#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class QEventLoop;
class QObject;

namespace ks {

/// Names a window or another receiver. A handle is never reused, so any thread may keep one and
/// post to it: a message for a receiver that is gone is dropped.
enum class WindowHandle : uintptr_t { None = 0 };

using WParam = uintptr_t;
using LParam = intptr_t;

struct Message {
    WindowHandle window = WindowHandle::None;
    uint32_t number = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

inline constexpr uint32_t WM_SETFOCUS = 0x007;
inline constexpr uint32_t WM_KEYDOWN = 0x100;
inline constexpr uint32_t WM_KEYUP = 0x101;
inline constexpr uint32_t WM_CHAR = 0x102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x104;
inline constexpr uint32_t WM_SYSKEYUP = 0x105;
inline constexpr uint32_t WM_KEYFIRST = 0x100;
inline constexpr uint32_t WM_KEYLAST = 0x108;
inline constexpr uint32_t WM_COMMAND = 0x111;
inline constexpr uint32_t WM_HOTKEY = 0x312;

/// The program's one message queue. Qt's event loop pumps it, in nested loops too, and never from
/// inside a widget's event handler or paint. It delivers, in this order of precedence: posted
/// messages and tasks, injected keys, real keys, timers.
///
/// A message is first offered to the application's filter, then to PreTranslateMessage of its
/// window and of that window's ancestors, innermost first, and is then dispatched: a key message
/// to the widget as a Qt key event, any other to OnMessage.
namespace platform {

/// Lets a QObject receive messages: `class CView : public QWidget, public CMessageTarget`.
/// UI thread only.
class CMessageTarget {
public:
    /// `object` is the receiver itself, or an object that it owns.
    explicit CMessageTarget(QObject* object);
    CMessageTarget(const CMessageTarget&) = delete;
    CMessageTarget& operator=(const CMessageTarget&) = delete;
    virtual ~CMessageTarget();

    [[nodiscard]] WindowHandle Handle() const { return m_handle; }

    /// Sees the messages of this window and of its descendants; true consumes the message.
    virtual bool PreTranslateMessage(const Message& /*message*/) { return false; }
    virtual void OnMessage(const Message& /*message*/) {}

private:
    WindowHandle m_handle;
};

/// The handle of any widget or object; None for null. UI thread only.
[[nodiscard]] WindowHandle HandleOf(QObject* object);
/// Null when the object is gone. UI thread only.
[[nodiscard]] QObject* ObjectOf(WindowHandle window);

/// From any thread. Does nothing for WindowHandle::None.
void PostMessage(WindowHandle window, uint32_t number, WParam wParam = 0, LParam lParam = 0);
/// From any thread: runs the task on the UI thread, in order with the posted messages, unless
/// the window is gone by then.
void PostTask(WindowHandle window, std::function<void()> task);

/// Removes the waiting messages first..last, keys included, of a window and its descendants;
/// WindowHandle::None means every window. UI thread only.
void RemoveMessages(WindowHandle window, uint32_t first, uint32_t last);

enum class FilterVerdict {
    PreTranslate, ///< Go on to the windows' pre-translation.
    Dispatch,     ///< Dispatch without it.
    Consumed,
};

/// The application's first look at every message. Null removes the filter.
void SetMessageFilter(std::function<FilterVerdict(const Message&)> filter);

/// While one exists nothing is delivered: messages, keys and timers wait, and pointer input is
/// dropped. UI thread only.
class CMessageHold {
public:
    CMessageHold();
    CMessageHold(const CMessageHold&) = delete;
    CMessageHold& operator=(const CMessageHold&) = delete;
    ~CMessageHold();
};

/// One pass of Qt's events under a hold, so that windows appear and paint in the middle of a
/// command without running any script. Real keys that it finds are queued.
void ProcessPaintEvents();

/// Ends a nested loop before it delivers anything more: what is waiting belongs to whoever goes
/// on after it.
void QuitLoop(QEventLoop& loop);

/// Delivers everything that is waiting or due, and what that brings about, then returns.
void PumpMessages();

/// True when no message, key or due timer is waiting. UI thread only.
[[nodiscard]] bool IsQueueEmpty();

} // namespace platform
} // namespace ks
