#include "shell/main_frame.h"

#include "base/messages.h"
#include "platform/literals.h"
#include "platform/ui/desktop.h"
#include "shell/display_metrics.h"
#include "shell/kiosk.h"
#include "shell/runtime_view.h"

#include <QCloseEvent>

namespace ks {

CMainFrame::CMainFrame(CSystemLibrary& adapter, CBluetoothManager& bluetooth,
                       std::function<void()> onClose)
    : CMessageTarget(this), m_onClose(std::move(onClose)),
      m_view(std::make_unique<CRuntimeView>(this, adapter, bluetooth)) {
    const bool fullScreen = m_view->GetSettings().common.ppcFullScreen != 0;
    setWindowTitle(u"KSCE"_s);
    setWindowFlag(Qt::FramelessWindowHint, fullScreen);
    setFixedSize(GetDisplayMetrics().screen);
    m_view->setGeometry(rect());

    RestoreShellMode(adapter);
    platform::SetTaskBar(fullScreen ? platform::TaskBar::Covered : platform::TaskBar::Hidden);
    platform::SetSoftKeyboardVisible(false);
}

CMainFrame::~CMainFrame() {
    platform::SetTaskBar(platform::TaskBar::Shown);
    m_view->HideForm(m_view->GetCurrentForm());
    m_view.reset();
    platform::SetSoftKeyboardVisible(false);
}

void CMainFrame::BringToFront() {
    const bool wasVisible = isVisible();
    showNormal();
    if (wasVisible)
        raise();
    activateWindow();
}

bool CMainFrame::PreTranslateMessage(const Message& message) {
    if (message.number == WM_COMMAND)
        return OnCommand(static_cast<uint16_t>(message.wParam));
    if (message.window != Handle() || !m_view->GetCurrentForm() ||
        !m_view->IsFrameScanMessage(message.number))
        return false;
    m_view->OnMessage({m_view->Handle(), WM_KS_SCAN_DATA, message.wParam, message.lParam});
    return true;
}

bool CMainFrame::OnCommand(uint16_t command) {
    if (command != ID_MENU_EXIT && command != ID_MENU_MAIN)
        return false;
    ShowSoftKeyboard(false);
    if (command == ID_MENU_EXIT)
        platform::PostMessage(m_view->Handle(), WM_KS_SCREEN_COMMAND, SCREEN_CMD_BACK);
    else
        m_view->GoToForm(SCREEN_START_FORM);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The window goes with the application, after the loops that run inside it have ended.
    event->ignore();
    m_onClose();
}

void CMainFrame::focusInEvent(QFocusEvent* /*event*/) {
    if (m_view)
        platform::PostMessage(m_view->Handle(), WM_SETFOCUS);
}

} // namespace ks
