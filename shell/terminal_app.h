#pragma once

#include "base/system_library.h"
#include "platform/process.h"
#include "shell/display_metrics.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace ks {

class CBluetoothManager;
class CKeyFilter;
class CMainFrame;

/// The program from its start to its exit. It needs the QApplication, and only one may exist.
class CTerminalApp {
public:
    enum class Ending {
        Exit,
        Restart,        ///< The terminal is to reboot.
        AlreadyRunning, ///< Another copy serves this terminal, and has been brought to the front.
    };

    /// The arguments are those after the program's name.
    explicit CTerminalApp(QStringList arguments);
    CTerminalApp(const CTerminalApp&) = delete;
    CTerminalApp& operator=(const CTerminalApp&) = delete;
    ~CTerminalApp();

    /// Starts, runs the event loop, and winds down. Once only.
    Ending Run();
    /// Ends every running loop and action list, so that Run returns.
    void Exit(Ending ending = Ending::Exit);

private:
    friend const CDisplayMetrics& GetDisplayMetrics();
    friend CMainFrame* GetMainFrame();

    void InitInstance();
    void ExitInstance();
    [[nodiscard]] bool IsAutoStart() const;

    const QStringList m_arguments;
    std::optional<Ending> m_ending;
    platform::CSingleInstance m_instance;
    CSystemLibrary m_adapter;
    CDisplayMetrics m_metrics;
    std::unique_ptr<CBluetoothManager> m_bluetooth;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CKeyFilter> m_keyFilter;
};

} // namespace ks
