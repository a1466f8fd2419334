#pragma once

#include "platform/messages.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace ks {

class CBluetoothManager;
class CRuntimeView;
class CSystemLibrary;

/// The commands of the device's menu bar, as WM_COMMAND carries them to any window of the program.
inline constexpr uint16_t ID_MENU_EXIT = 0x8008;
inline constexpr uint16_t ID_MENU_MAIN = 0x800E;

/// The program's one top-level window, "KSCE". It has the size of the terminal's screen, holds the
/// runtime view, and keeps the device's task bar away for as long as it exists.
class CMainFrame : public QWidget, public platform::CMessageTarget {
public:
    /// `onClose` is called when the user or the program closes the window.
    CMainFrame(CSystemLibrary& adapter, CBluetoothManager& bluetooth,
               std::function<void()> onClose);
    ~CMainFrame() override;

    [[nodiscard]] CRuntimeView& GetView() const { return *m_view; }
    void BringToFront();

    bool PreTranslateMessage(const Message& message) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool OnCommand(uint16_t command);

    std::function<void()> m_onClose;
    std::unique_ptr<CRuntimeView> m_view;
};

/// Null until the frame is complete, and again once it begins to go.
[[nodiscard]] CMainFrame* GetMainFrame();

} // namespace ks
