#include "forms/paint_pacer.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <algorithm>

#include <utility>
#include <vector>

namespace ks::paints {
namespace {

struct Changed {
    QPointer<QWidget> window;
    QRegion area;
};

struct Preparation {
    QPointer<QObject> owner;
    std::function<void()> prepare;
};

struct PacerState {
    /// The windows are few: the forms that are open and the dialogs above them.
    std::vector<Changed> windows;
    std::vector<Preparation> preparations;
    int holds = 0;
    Milliseconds lastPaint = Milliseconds::min();
};

PacerState& State() {
    static PacerState state;
    return state;
}

bool IsDue() {
    // The first paint of all is due at once.
    const PacerState& state = State();
    return state.lastPaint == Milliseconds::min() || platform::Now() - state.lastPaint >= kFrame;
}

void Note(QWidget& widget, const QRect& rect) {
    // A hidden control shows nothing, however its value changes.
    if (!widget.isVisible())
        return;
    QWidget* window = widget.window();
    const QRect area(widget.mapTo(window, rect.topLeft()), rect.size());
    std::vector<Changed>& windows = State().windows;
    const auto known = std::ranges::find_if(
        windows, [window](const Changed& changed) { return changed.window == window; });
    if (known != windows.end())
        known->area += area;
    else
        windows.push_back({window, area});
    FlushIfDue();
}

} // namespace

void PrepareBeforeFlush(QObject& owner, std::function<void()> prepare) {
    State().preparations.push_back({&owner, std::move(prepare)});
}

void Request(QWidget& widget, const QRect& rect) {
    widget.update(rect);
    Note(widget, rect);
}

void Request(QWidget& widget) {
    widget.update();
    Note(widget, widget.rect());
}

void Flush() {
    PacerState& state = State();
    if (state.holds > 0)
        return;
    for (const auto& [owner, prepare] : std::exchange(state.preparations, {})) {
        if (owner)
            prepare();
    }
    state.lastPaint = platform::Now();
    // A repaint paints, at once, everything of its window that waits: these areas and whatever
    // else has changed there. It leaves Qt's queue of posted events as it is, so this may run
    // in the middle of any event's handling.
    for (const auto& [window, area] : std::exchange(state.windows, {})) {
        if (window && window->isVisible())
            window->repaint(area);
    }
}

void FlushIfDue() {
    if (!State().windows.empty() && IsDue())
        Flush();
}

void FlushIfPending() {
    if (!State().windows.empty())
        Flush();
}

CHold::CHold() {
    ++State().holds;
}

CHold::~CHold() {
    --State().holds;
}

} // namespace ks::paints
