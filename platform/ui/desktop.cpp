#include "platform/ui/desktop.h"

#include "platform/registry.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace ks::platform {
namespace {

TaskBar taskBar = TaskBar::Shown;
bool softKeyboardVisible = false;
int softKeyboardBlocks = 0;

} // namespace

void SetTaskBar(TaskBar state) {
    taskBar = state;
}

TaskBar GetTaskBar() {
    return taskBar;
}

QStringView BootListKey() {
    constexpr QStringView kKey = u"HKLM\\init";
    // A failure shows in the caller's own reads and writes.
    if (registry::ValueNames(kKey).isEmpty())
        (void)registry::WriteText(kKey, u"Launch50", u"explorer.exe");
    return kKey;
}

void SetSoftKeyboardVisible(bool visible) {
    visible = visible && softKeyboardBlocks == 0;
    if (visible == softKeyboardVisible)
        return;
    softKeyboardVisible = visible;
    QGuiApplication::inputMethod()->setVisible(visible);
}

bool IsSoftKeyboardVisible() {
    return softKeyboardVisible;
}

CSoftKeyboardBlock::CSoftKeyboardBlock() {
    ++softKeyboardBlocks;
    SetSoftKeyboardVisible(false);
}

CSoftKeyboardBlock::~CSoftKeyboardBlock() {
    --softKeyboardBlocks;
}

} // namespace ks::platform
