#pragma once

#include "platform/clock.h"

#include <functional>

class QObject;
class QRect;
class QWidget;

namespace ks {

/// Changes to what the windows show reach the screen together, a frame at a time, so that a
/// list that changes many values paints each once instead of flushing the screen per change.
/// UI thread only.
///
/// A change is painted at once when the last paint is a frame old or more; otherwise it waits
/// for the next change, the next command, the end of its event's list or whatever waits first,
/// and never for longer than one of them.
namespace paints {

inline constexpr Milliseconds kFrame = 16ms;

/// Runs `prepare` once, as the next flush begins, while `owner` lives: what a window is to show
/// and has not read yet, such as the rows of a list told to read them again, then shows with the
/// rest of the change in the same paint.
void PrepareBeforeFlush(QObject& owner, std::function<void()> prepare);

/// Marks the rectangle of the widget (its own coordinates) as changed.
void Request(QWidget& widget, const QRect& rect);
/// Marks the whole widget as changed.
void Request(QWidget& widget);

/// Paints, at once, every window that a change waits in: the changes and whatever else waits to
/// be painted there.
void Flush();

/// Flush, when a change waits and the last paint is a frame old or more.
void FlushIfDue();

/// Flush, when a change waits.
void FlushIfPending();

/// While one exists nothing is painted from here: the program is inside a paint itself, which
/// must not start another. The changes wait for the first flush after it.
class CHold {
public:
    CHold();
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;
    ~CHold();
};

} // namespace paints
} // namespace ks
