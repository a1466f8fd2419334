#include "platform/ui/desktop.h"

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
